#pragma once

namespace tessel::video
{
// Resources may outlive the window that made their context (a test keeping a texture past the
// engine's end); they then have nothing left to delete.
bool hasCurrentGLContext();
} // namespace tessel::video
