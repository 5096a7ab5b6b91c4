#pragma once

namespace tessel::video
{
// The names the shader programs are kept under in the cache. The renderer makes the texture and
// colour programs at init; the game makes the ghost program (a grey, lifted copy of a sprite) at
// start-up. Recorded draws name their programs by these names too.
constexpr const char* PROGRAM_TEXTURE = "shaderTexture";
constexpr const char* PROGRAM_COLOR = "shaderColor";
constexpr const char* PROGRAM_GHOST = "shaderGhost";
} // namespace tessel::video
