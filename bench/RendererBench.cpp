// Frames per second drawing N textured, individually transformed sprites (one quad, one draw
// each) through RendererGL, and the same scene through SDL2's own 2D renderer as the reference.
// Both run off screen without vsync; every frame ends with glFinish so that the GPU's work
// (llvmpipe on the CI machines) is inside the measured time.
#include "tessel/core/Args.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/MathConstants.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/gl/RendererGL.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::video;

namespace
{
// The window size is also the scene's extent: placements fall in [0, WIDTH) by [0, HEIGHT), and
// both renderers map that range onto the window.
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
// Textures are drawn at half their size, 64 texels onto a 32-pixel sprite.
constexpr int TEXTURE_SIZE = 64;
constexpr float SPRITE_SIZE = 32.0F;
// Sprite i uses texture i modulo the textures argument, so that argument must not exceed the 16
// textures loaded here.
constexpr int MAX_TEXTURES = 16;

struct Placement
{
    float x;
    float y;
    float angle;
};

// The fixed seed gives both renderers the same layout for a given count, so their frame rates
// compare the same scene.
std::vector<Placement> placements(std::size_t count)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(0.0F, WIDTH);
    std::uniform_real_distribution<float> y(0.0F, HEIGHT);
    std::uniform_real_distribution<float> angle(0.0F, 2.0F * PI);
    std::vector<Placement> result(count);
    for (auto& p : result)
        p = {x(random), y(random), angle(random)};
    return result;
}

// Builds a 64×64 image at 4 bytes per texel (16384 bytes): red is index × 15 (texture 15 gets
// 225), green and blue ramp by 4 per step in x and y, and alpha is opaque only inside a circle of
// radius 30 around texel (32, 32), so blending has transparent corners to handle.
std::vector<uint8_t> picture(int index)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < TEXTURE_SIZE; ++y)
        for (int x = 0; x < TEXTURE_SIZE; ++x)
        {
            const bool inside = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 30 * 30;
            pixels.insert(pixels.end(),
                          {static_cast<uint8_t>(index * 15), static_cast<uint8_t>(x * 4),
                           static_cast<uint8_t>(y * 4), static_cast<uint8_t>(inside ? 255 : 0)});
        }
    return pixels;
}

// The engine on its OpenGL renderer, and a second window with SDL's renderer; each has its own
// context, made current before its frames.
struct Contexts
{
    SDL_Window* glWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::vector<std::shared_ptr<Texture>> glTextures;
    std::vector<SDL_Texture*> sdlTextures;

    // Built on the first call from either benchmark and kept for the whole run, so windows and
    // textures are made once; a failed step leaves the matching handle null, and the benchmark
    // that needs it skips.
    static Contexts& get()
    {
        static Contexts contexts;
        return contexts;
    }

private:
    Contexts()
    {
        // The engine reads its options from these arguments, so they must be set before init.
        setArgs({"bench_renderer", "--headless", "--no-vsync"});
        Settings settings;
        settings.size = Size2(WIDTH, HEIGHT);
        settings.title = "RendererGL";
        if (!theEngine().init(settings))
            return;
        // Captured while init's context is still current, because the SDL renderer below has its
        // own context and rendererGL must switch back to this one before drawing.
        glWindow = SDL_GL_GetCurrentWindow();
        glContext = SDL_GL_GetCurrentContext();
        for (int i = 0; i < MAX_TEXTURES; ++i)
        {
            const auto pixels = picture(i);
            glTextures.push_back(theEngine().getRenderer()->loadTextureFromData(
                pixels.data(), Size2(TEXTURE_SIZE, TEXTURE_SIZE), false, true));
        }

        // Hidden, so SDL's frames stay off screen.
        sdlWindow = SDL_CreateWindow("SDL_Renderer", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
        sdlRenderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!sdlRenderer)
            return;
        for (int i = 0; i < MAX_TEXTURES; ++i)
        {
            const auto pixels = picture(i);
            // ABGR8888 names a packed 32-bit value; on little-endian machines its bytes lie in
            // memory as R, G, B, A, the order picture writes.
            SDL_Texture* texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ABGR8888,
                                                     SDL_TEXTUREACCESS_STATIC, TEXTURE_SIZE, TEXTURE_SIZE);
            // The pitch is one row of 64 texels at 4 bytes, 256 bytes.
            SDL_UpdateTexture(texture, nullptr, pixels.data(), TEXTURE_SIZE * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Linear filtering for the 64-to-32 downscale and the rotation.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
            sdlTextures.push_back(texture);
        }
    }
};

// A 32×32 quad centered on the origin, so a rotation turns it about its middle; h is 16, and v = 0
// lies on the upper edge at y = +16.
std::shared_ptr<MeshBuffer> spriteQuad(Renderer& renderer)
{
    const float h = SPRITE_SIZE * 0.5F;
    const VertexPCT vertices[] = {{{-h, h, 0.0F}, Color::WHITE, {0.0F, 0.0F}},
                                  {{h, h, 0.0F}, Color::WHITE, {1.0F, 0.0F}},
                                  {{-h, -h, 0.0F}, Color::WHITE, {0.0F, 1.0F}},
                                  {{h, -h, 0.0F}, Color::WHITE, {1.0F, 1.0F}}};
    // Two triangles, 0-1-2 and 1-3-2, sharing the edge from vertex 1 to vertex 2.
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    return renderer.createMeshBuffer(indices, 2, 6, false, vertices, sizeof(VertexPCT), 4, true,
                                     VertexPCT::ATTRIBUTES);
}

// One frame per iteration: clear, then for each sprite a texture bind, shader bind, matrix upload
// and one draw of its own mesh, then present and wait for the GPU.
void rendererGL(benchmark::State& state)
{
    Contexts& contexts = Contexts::get();
    if (!contexts.glContext)
    {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    // Made current again on every run, because sdlRenderer's frames leave SDL's context current.
    SDL_GL_MakeCurrent(contexts.glWindow, contexts.glContext);
    Renderer& renderer = *theEngine().getRenderer();
    // range(0) is the sprite count and range(1) the number of distinct textures, both set by
    // sceneSizes.
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto textureCount = static_cast<std::size_t>(state.range(1));
    const auto sprites = placements(count);
    // Each sprite owns its mesh, as the engine's sprites do.
    std::vector<std::shared_ptr<MeshBuffer>> meshes;
    for (std::size_t i = 0; i < count; ++i)
        meshes.push_back(spriteQuad(renderer));
    const auto shader = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
    // Maps x from 0 to 800 and y from 0 to 600 onto the window with y up, the same space
    // placements draws from.
    const Matrix4 projection = Matrix4::createOrthographicOffCenter(0.0F, WIDTH, 0.0F, HEIGHT, -1.0F, 1.0F);
    const Vector3 zAxis(0.0F, 0.0F, 1.0F);

    float spin = 0.0F;
    for (auto _ : state)
    {
        renderer.clear();
        for (std::size_t i = 0; i < count; ++i)
        {
            const Placement& p = sprites[i];
            // The rotation is applied first, about the quad's center, and the translation then
            // moves it into place; spin adds the same turn to every sprite.
            const Matrix4 transform =
                Matrix4::createTranslation(p.x, p.y, 0.0F) * Matrix4::createRotation(zAxis, p.angle + spin);
            // With one texture every bind names the same texture; with 16, consecutive sprites
            // step through them, so the two scenes differ in texture changes.
            renderer.bindTexture(contexts.glTextures[i % textureCount], 0);
            renderer.bindShader(shader);
            shader->setVertexShaderConstant(0, std::vector<Matrix4>{projection * transform});
            renderer.drawMesh(meshes[i], 0, DrawMode::TRIANGLE_LIST);
        }
        renderer.present();
        // present can return before the GPU has finished; glFinish blocks until it has, so the
        // frame's GPU time falls inside the iteration.
        glFinish();
        // Turning by 0.01 radians per frame changes every transform between frames.
        spin += 0.01F;
    }
    // kIsRate divides the iteration count by the elapsed time, turning frames into frames per
    // second.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The same scene through SDL_Renderer: the same seed for placements, and sprite i uses texture i
// modulo the texture count.
void sdlRenderer(benchmark::State& state)
{
    Contexts& contexts = Contexts::get();
    if (!contexts.sdlRenderer)
    {
        state.SkipWithError("no SDL renderer");
        return;
    }
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto textureCount = static_cast<std::size_t>(state.range(1));
    const auto sprites = placements(count);
    float spin = 0.0F;
    for (auto _ : state)
    {
        SDL_SetRenderDrawColor(contexts.sdlRenderer, 0, 0, 0, 255);
        SDL_RenderClear(contexts.sdlRenderer);
        for (std::size_t i = 0; i < count; ++i)
        {
            // A sprite at engine y = 100 gets its center at SDL y = 500, and its rectangle starts
            // 16 pixels above and to the left of that center.
            const Placement& p = sprites[i];
            // SDL's y runs down and its angles clockwise: the mirror of the engine's scene.
            const SDL_FRect target{p.x - SPRITE_SIZE * 0.5F, HEIGHT - p.y - SPRITE_SIZE * 0.5F, SPRITE_SIZE,
                                   SPRITE_SIZE};
            // Radians to degrees, negated for SDL's clockwise angles: an angle of π/2 becomes -90
            // degrees.
            const double degrees = -static_cast<double>(p.angle + spin) * 180.0 / PI;
            // With a null center SDL rotates about the target rectangle's middle, which matches
            // the quad turning about its own center.
            SDL_RenderCopyExF(contexts.sdlRenderer, contexts.sdlTextures[i % textureCount], nullptr, &target,
                              degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(contexts.sdlRenderer);
        glFinish(); // SDL's context is current after its present
        spin += 0.01F;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Registers four scenes on each benchmark: 1000 and 10000 sprites, each with 1 and with 16
// textures.
void sceneSizes(benchmark::internal::Benchmark* benchmark)
{
    for (const int64_t sprites : {1000, 10000})
        for (const int64_t textures : {1, 16})
            benchmark->Args({sprites, textures});
    // Real time is measured because much of a frame is spent waiting in glFinish; the argument
    // names give run names such as rendererGL/sprites:1000/textures:16/real_time, which
    // RatioReporter splits.
    benchmark->ArgNames({"sprites", "textures"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(rendererGL)->Apply(sceneSizes);
BENCHMARK(sdlRenderer)->Apply(sceneSizes);

// Prints the usual table, then each scene's RendererGL / SDL_Renderer frame-rate ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Prints the runs first, then files each successful run's fps under its scene, in gl or sdl by
    // benchmark name.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto fps = run.counters.find("fps");
            // Runs that errored or were skipped, or that carry no fps counter, stay out of the
            // ratio table.
            if (fps == run.counters.end() || run.error_occurred)
                continue;
            // The rfind(..., 0) == 0 below is a prefix test: only names starting with rendererGL
            // go to gl, all others to sdl.
            const std::string name = run.benchmark_name();
            // Everything from the first '/' on, such as /sprites:1000/textures:16/real_time, which
            // both benchmarks share for the same scene, so it pairs their runs.
            const std::string scene = name.substr(name.find('/'));
            (name.rfind("rendererGL", 0) == 0 ? gl : sdl)[scene] = fps->second.value;
        }
    }

    // Runs after every benchmark, so both maps are complete; prints one row per scene that both
    // renderers measured, in scene-name order, with RendererGL fps divided by SDL fps.
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "scene", "RendererGL", "SDL", "ratio");
        for (const auto& [scene, glFps] : gl)
        {
            const auto reference = sdl.find(scene);
            // A scene missing from the SDL runs, or with zero SDL fps, is left out instead of
            // being divided by zero.
            if (reference == sdl.end() || reference->second <= 0.0)
                continue;
            std::printf("%-32s %9.1f fps %9.1f fps %8.2f\n", scene.c_str(), glFps, reference->second,
                        glFps / reference->second);
        }
    }

private:
    // Scene name to fps, one map per renderer.
    std::map<std::string, double> gl;
    std::map<std::string, double> sdl;
};
} // namespace

int main(int argc, char** argv)
{
    // Removes benchmark's own flags from argv before any benchmark runs.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The engine that Contexts started stays up across all benchmarks and is ended only here,
    // after the last one.
    theEngine().end();
    return 0;
}
