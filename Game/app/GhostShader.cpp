#include "app/GhostShader.h"

#include "tessel/core/Cache.h"
#include "tessel/core/Engine.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/VertexFormat.h"

#if TESSEL_PLATFORM_SDL
#include "proj.win/shaders/GhostPS.glsl.h"
#include "proj.win/shaders/GhostVS.glsl.h"
#endif

#include <cstring>

namespace Grimvale
{
namespace
{
#if TESSEL_PLATFORM_SDL
const char* const GHOST_PIXEL_PROGRAM = shaders::GhostPS_GLSL;
const char* const GHOST_VERTEX_PROGRAM = shaders::GhostVS_GLSL;
#else
const char* const GHOST_PIXEL_PROGRAM = "";
const char* const GHOST_VERTEX_PROGRAM = "";
#endif
} // namespace

bool registerGhostShader()
{
    tessel::Engine& engine = tessel::theEngine();
    const auto& renderer = engine.getRenderer();
    const auto& cache = engine.getCache();
    if (!renderer || !cache)
        return false;
    const auto shader = renderer->loadShaderFromMemory(
        reinterpret_cast<const uint8_t*>(GHOST_PIXEL_PROGRAM),
        static_cast<uint32_t>(std::strlen(GHOST_PIXEL_PROGRAM)),
        reinterpret_cast<const uint8_t*>(GHOST_VERTEX_PROGRAM),
        static_cast<uint32_t>(std::strlen(GHOST_VERTEX_PROGRAM)), tessel::video::VertexPCT::ATTRIBUTES);
    if (!shader)
        return false;
    cache->setShader("shaderGhost", shader);
    return true;
}
} // namespace Grimvale
