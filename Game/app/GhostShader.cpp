/*
 * Builds the ghost shader program from sources compiled into the game and keeps it in the engine
 * cache. Each platform gives its pixel and vertex programs as bytes and a count: GLSL text
 * measured with strlen, HLSL bytecode measured with sizeof, and a null pointer with size zero
 * elsewhere. registerGhostShader needs both a renderer and a cache. It hands both programs to the
 * renderer with the VertexPCT attributes and caches the result under PROGRAM_GHOST.
 */
#include "app/GhostShader.h"

#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/VertexFormat.h"

#if TESSEL_PLATFORM_SDL
#include "Game/shaders/GhostPS.glsl.h"
#include "Game/shaders/GhostVS.glsl.h"
#elif TESSEL_PLATFORM_WIN
#include "Game/shaders/GhostPS.hlsl.h"
#include "Game/shaders/GhostVS.hlsl.h"
#endif

#include <cstring>

namespace Grimvale
{
namespace
{
// A program as raw bytes plus their length, the form loadShaderFromMemory takes.
struct Program
{
    const uint8_t* data;
    uint32_t size;
};

// GLSL travels as text, Direct3D programs as bytecode: both as bytes and their count.
#if TESSEL_PLATFORM_SDL
Program textProgram(const char* text)
{
    // strlen leaves out the terminating zero, so the count covers the text alone.
    return {reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text))};
}
const Program GHOST_PIXEL_PROGRAM = textProgram(shaders::GhostPS_GLSL);
const Program GHOST_VERTEX_PROGRAM = textProgram(shaders::GhostVS_GLSL);
#elif TESSEL_PLATFORM_WIN
const Program GHOST_PIXEL_PROGRAM{shaders::GhostPS_HLSL, sizeof(shaders::GhostPS_HLSL)};
const Program GHOST_VERTEX_PROGRAM{shaders::GhostVS_HLSL, sizeof(shaders::GhostVS_HLSL)};
#else
const Program GHOST_PIXEL_PROGRAM{nullptr, 0};
const Program GHOST_VERTEX_PROGRAM{nullptr, 0};
#endif
} // namespace

bool registerGhostShader()
{
    tessel::Engine& engine = tessel::theEngine();
    const auto& renderer = engine.getRenderer();
    const auto& cache = engine.getCache();
    if (!renderer || !cache)
        return false;
    const auto shader = renderer->loadShaderFromMemory(GHOST_PIXEL_PROGRAM.data, GHOST_PIXEL_PROGRAM.size,
                                                       GHOST_VERTEX_PROGRAM.data, GHOST_VERTEX_PROGRAM.size,
                                                       tessel::video::VertexPCT::ATTRIBUTES);
    if (!shader)
        return false;
    cache->setShader(tessel::video::PROGRAM_GHOST, shader);
    return true;
}
} // namespace Grimvale
