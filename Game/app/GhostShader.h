#pragma once

namespace Grimvale
{
// Makes the ghost program (a grey, lifted copy of a sprite, from Game/shaders) and registers it in
// the cache as tessel::video::PROGRAM_GHOST; false (logged by the renderer) when it cannot be made.
bool registerGhostShader();
} // namespace Grimvale
