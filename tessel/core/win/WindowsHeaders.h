#pragma once

// windows.h, minus the macros that clash with the engine's own names (KeyboardKey::DELETE, the
// MOUSE_MOVED event, near and far planes). Platform code includes this instead of windows.h.
#include <windows.h>

#undef DELETE
#undef MOUSE_MOVED
#undef near
#undef far
