// Frames per second drawing real game frames. The game records the draw lists of levels 1, 5 and
// 7 as it plays their replays (--record-draws, nothing drawn) when the bench starts; a spread of
// each level's frames is then drawn three ways, off screen at 800×600 without vsync, every frame
// ended with glFinish so that the GPU's work (llvmpipe on the CI machines) is inside the time:
//   ours:  RendererGL exactly as the game draws: per draw, bind the texture and the program, set
//          the matrix, drawMesh (batching on, as in the game);
//   sdl:   SDL2's own renderer, the reference: SDL_RenderGeometry per draw with the same pictures,
//          the same blend and the same vertices, placed in window pixels on the CPU each frame;
//   floor: each frame's triangles in one draw of our texture program, placed beforehand, with one
//          texture bound: what the rasteriser needs at the least.
#include "app/GhostShader.h"
#include "tessel/core/Args.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/DrawList.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/Image.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"
#include "tessel/video/VertexFormat.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

using namespace tessel;
using namespace tessel::video;

namespace
{
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;
constexpr int LEVELS[] = {1, 5, 7};
// Frames drawn per iteration, spread evenly over the level's run.
constexpr std::size_t SAMPLED_FRAMES = 12;
constexpr double SECONDS_PER_CASE = 1.0;

std::string levelName(int level)
{
    char name[8];
    std::snprintf(name, sizeof(name), "%03d", level);
    return name;
}

// For the shell: in single quotes, each single quote closed, escaped and opened again.
std::string quoted(const std::string& text)
{
    std::string result = "'";
    for (const char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// The last lines of a log, to say why a recording failed.
std::string tailOf(const std::string& path)
{
    std::string text;
    if (!readWholeFile(path, text))
        return "(no log)\n";
    std::size_t start = text.size();
    for (int lines = 0; lines < 7 && start != std::string::npos && start > 0; ++lines)
        start = text.find_last_of('\n', start - 1);
    return start == std::string::npos ? text : text.substr(start + 1);
}

// Plays the level's replay in the game, drawing nothing, and records its draws; "" on success,
// else why not.
std::string recordLevel(int level, const std::string& folder, const std::string& file)
{
    const std::string name = levelName(level);
    const std::string replay = std::string(GRIMVALE_SOURCE_DIR) + "/tests/replays/" + name + ".replay";
    if (!FileSystem::isRegularFile(replay))
        return "no replay " + replay;
    const std::string log = folder + "/" + name + ".log";
    const std::string command = "cd " + quoted(GRIMVALE_BINARY_DIR) + " && ./grimvale -test " + name +
                                ".lvl --headless --renderer empty --fixed-step --seed 1 --replay " +
                                quoted(replay) + " --save-dir " + quoted(folder) + " --record-draws " +
                                quoted(file) + " >" + quoted(log) + " 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0)
    {
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : status;
        return "the game's run failed (exit status " + std::to_string(code) + "); its log ends:\n" +
               tailOf(log);
    }
    return "";
}

// The engine on its OpenGL renderer, and a second window with SDL's renderer; each has its own
// context, made current before its frames.
struct Contexts
{
    SDL_Window* glWindow = nullptr;
    SDL_GLContext glContext = nullptr;
    SDL_Window* sdlWindow = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    // Our blend: colour by source alpha over one minus source alpha, the source's alpha kept.
    SDL_BlendMode blend = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ZERO, SDL_BLENDOPERATION_ADD);
    bool blendMatches = true; // false when SDL's renderer refused it for SDL_BLENDMODE_BLEND

    bool init()
    {
        setArgs({"bench_recordedframes", "--headless", "--no-vsync"});
        Settings settings;
        settings.size = Size2(WIDTH, HEIGHT);
        settings.title = "RendererGL";
        if (!theEngine().init(settings))
            return false;
        theEngine().getFileSystem()->addResourcePath(GRIMVALE_RESOURCES);
        Grimvale::registerGhostShader();
        glWindow = SDL_GL_GetCurrentWindow();
        glContext = SDL_GL_GetCurrentContext();
        sdlWindow = SDL_CreateWindow("SDL_Renderer", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_HIDDEN);
        sdlRenderer = sdlWindow ? SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        return glContext && sdlRenderer;
    }

    void makeOursCurrent() const { SDL_GL_MakeCurrent(glWindow, glContext); }
};

Contexts contexts;

const char* rendererName()
{
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(contexts.sdlRenderer, &info) == 0 && info.name ? info.name : "unknown";
}

struct OurDraw
{
    uint32_t texture;
    uint32_t program;
    Matrix4 matrix;
    std::shared_ptr<MeshBuffer> mesh;
    const DrawList::Draw* refill; // the vertices filled in anew each frame, as particles are
};

struct SdlDraw
{
    SDL_Texture* texture;
    const DrawList::Draw* draw;
    std::vector<int> indices;
};

struct FloorFrame
{
    uint32_t texture;
    std::shared_ptr<MeshBuffer> mesh;
};

// One level's sampled frames, ready to draw each way.
struct Level
{
    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    DrawList list;
    std::vector<const DrawList::Frame*> frames;
    std::vector<std::shared_ptr<Texture>> textures;
    std::vector<std::shared_ptr<Shader>> programs;
    std::vector<SDL_Texture*> sdlTextures;
    std::vector<std::vector<OurDraw>> ours;
    std::vector<std::vector<SdlDraw>> sdl;
    std::vector<FloorFrame> floor;

    // SDL's textures go with SDL's context current, ours with ours.
    void release()
    {
        for (SDL_Texture* texture : sdlTextures)
            if (texture)
                SDL_DestroyTexture(texture);
        sdlTextures.clear();
        contexts.makeOursCurrent();
        ours.clear();
        floor.clear();
        textures.clear();
        programs.clear();
    }
};

std::shared_ptr<MeshBuffer> makeMesh(Renderer& renderer, const std::vector<VertexPCT>& vertices,
                                     const std::vector<uint32_t>& indices, bool dynamicVertices)
{
    const bool wide = vertices.size() > 65535;
    std::vector<uint16_t> narrow;
    if (!wide)
        narrow.assign(indices.begin(), indices.end());
    const void* indexData = wide ? static_cast<const void*>(indices.data()) : narrow.data();
    return renderer.createMeshBuffer(
        indexData, wide ? 4 : 2, static_cast<uint32_t>(indices.size()), false, vertices.data(),
        sizeof(VertexPCT), static_cast<uint32_t>(vertices.size()), dynamicVertices, VertexPCT::ATTRIBUTES);
}

// Where the draw's matrix puts a vertex, in clip space divided through.
Vector3 placed(const Matrix4& matrix, const Vector3& position)
{
    const Vector4 clip = matrix.transformPoint(position);
    const float w = clip.w != 0.0F ? clip.w : 1.0F;
    return {clip.x / w, clip.y / w, clip.z / w};
}

// "" when the level is ready, else why not.
std::string prepareLevel(Level& level, const std::string& file)
{
    if (!level.list.load(file))
        return "its draw list could not be read";
    std::vector<const DrawList::Frame*> drawn;
    for (const DrawList::Frame& frame : level.list.frames)
        if (!frame.empty())
            drawn.push_back(&frame);
    if (drawn.empty())
        return "its run drew nothing";
    for (std::size_t i = 0; i < SAMPLED_FRAMES; ++i)
        level.frames.push_back(drawn[i * (drawn.size() - 1) / (SAMPLED_FRAMES - 1)]);

    // SDL makes its own context current for its calls; ours is made current before each of ours.
    contexts.makeOursCurrent();
    Renderer& renderer = *theEngine().getRenderer();
    Cache& cache = *theEngine().getCache();
    for (const DrawList::TextureEntry& entry : level.list.textures)
    {
        level.textures.push_back(cache.getTexture(entry.filename, false, entry.mipmaps));
        if (!level.textures.back())
            return "its texture " + entry.filename + " could not be loaded";
    }
    for (const DrawList::TextureEntry& entry : level.list.textures)
    {
        Image image;
        if (!image.initFromFile(entry.filename))
            return "its texture " + entry.filename + " could not be loaded";
        const auto width = static_cast<int>(image.getSize().width);
        const auto height = static_cast<int>(image.getSize().height);
        SDL_Texture* texture = SDL_CreateTexture(contexts.sdlRenderer, SDL_PIXELFORMAT_ABGR8888,
                                                 SDL_TEXTUREACCESS_STATIC, width, height);
        level.sdlTextures.push_back(texture);
        if (!texture || SDL_UpdateTexture(texture, nullptr, image.getData().data(), width * 4) != 0)
            return "SDL could not take the texture " + entry.filename;
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        if (SDL_SetTextureBlendMode(texture, contexts.blend) != 0)
        {
            contexts.blendMatches = false;
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    contexts.makeOursCurrent();
    const auto textureProgram = cache.getShader(PROGRAM_TEXTURE);
    for (const std::string& name : level.list.programs)
    {
        const auto program = cache.getShader(name);
        level.programs.push_back(program ? program : textureProgram);
    }

    // Small meshes are made once and shared by every draw of the same bytes, as a sprite's frames
    // are; large ones that the game fills anew (particles) are filled anew every frame here too.
    std::unordered_map<std::string, std::shared_ptr<MeshBuffer>> shared;
    for (const DrawList::Frame* frame : level.frames)
    {
        std::vector<OurDraw> ours;
        std::vector<SdlDraw> sdl;
        std::vector<VertexPCT> floorVertices;
        std::vector<uint32_t> floorIndices;
        std::map<uint32_t, std::size_t> textureUses;
        for (const DrawList::Draw& draw : *frame)
        {
            const bool refilled =
                draw.dynamicVertices && draw.vertices.size() > MeshBuffer::MAX_COPIED_VERTICES;
            std::shared_ptr<MeshBuffer> mesh;
            if (refilled)
                mesh = makeMesh(renderer, draw.vertices, draw.indices, true);
            else
            {
                std::string key(reinterpret_cast<const char*>(draw.vertices.data()),
                                draw.vertices.size() * sizeof(VertexPCT));
                key.append(reinterpret_cast<const char*>(draw.indices.data()),
                           draw.indices.size() * sizeof(uint32_t));
                auto& kept = shared[key];
                if (!kept)
                    kept = makeMesh(renderer, draw.vertices, draw.indices, true);
                mesh = kept;
            }
            if (!mesh)
                return "a mesh could not be made";
            ours.push_back({draw.texture, draw.program, draw.matrix, mesh, refilled ? &draw : nullptr});
            sdl.push_back(
                {level.sdlTextures[draw.texture], &draw, {draw.indices.begin(), draw.indices.end()}});

            const auto first = static_cast<uint32_t>(floorVertices.size());
            for (const VertexPCT& vertex : draw.vertices)
                floorVertices.push_back(
                    {placed(draw.matrix, vertex.position), vertex.color, vertex.texCoord});
            for (const uint32_t index : draw.indices)
                floorIndices.push_back(first + index);
            ++textureUses[draw.texture];
        }
        uint32_t mostUsed = 0;
        std::size_t mostUses = 0;
        for (const auto& [texture, uses] : textureUses)
            if (uses > mostUses)
            {
                mostUsed = texture;
                mostUses = uses;
            }
        level.ours.push_back(std::move(ours));
        level.sdl.push_back(std::move(sdl));
        level.floor.push_back({mostUsed, makeMesh(renderer, floorVertices, floorIndices, false)});
        if (!level.floor.back().mesh)
            return "a mesh could not be made";
    }
    return "";
}

std::vector<std::unique_ptr<Level>> levels;

void setFrameRate(benchmark::State& state, std::size_t frames)
{
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations() * frames), benchmark::Counter::kIsRate);
}

void drawOurs(benchmark::State& state, const Level* drawn)
{
    const Level& level = *drawn;
    contexts.makeOursCurrent();
    Renderer& renderer = *theEngine().getRenderer();
    // One list for every draw, as DrawProtocol keeps it: a fresh one would cost an allocation.
    std::vector<Matrix4> constants(1);
    for (auto _ : state)
        for (const auto& frame : level.ours)
        {
            renderer.clear();
            for (const OurDraw& draw : frame)
            {
                const auto& program = level.programs[draw.program];
                renderer.bindTexture(level.textures[draw.texture], 0);
                renderer.bindShader(program);
                constants[0] = draw.matrix;
                program->setVertexShaderConstant(0, constants);
                if (draw.refill)
                    draw.mesh->uploadVertices(draw.refill->vertices.data(),
                                              static_cast<uint32_t>(draw.refill->vertices.size()));
                renderer.drawMesh(draw.mesh, 0, DrawMode::TRIANGLE_LIST);
            }
            renderer.present();
            glFinish();
        }
    setFrameRate(state, level.ours.size());
}

void drawSdl(benchmark::State& state, const Level* drawn)
{
    const Level& level = *drawn;
    std::vector<SDL_Vertex> vertices;
    for (auto _ : state)
        for (const auto& frame : level.sdl)
        {
            SDL_SetRenderDrawColor(contexts.sdlRenderer, 0, 0, 0, 0);
            SDL_RenderClear(contexts.sdlRenderer);
            for (const SdlDraw& draw : frame)
            {
                // SDL has no matrices: each vertex goes to window pixels here, y down.
                vertices.clear();
                for (const VertexPCT& vertex : draw.draw->vertices)
                {
                    const Vector3 clip = placed(draw.draw->matrix, vertex.position);
                    vertices.push_back({{(clip.x + 1.0F) * 0.5F * WIDTH, (1.0F - clip.y) * 0.5F * HEIGHT},
                                        {vertex.color.r, vertex.color.g, vertex.color.b, vertex.color.a},
                                        {vertex.texCoord.x, vertex.texCoord.y}});
                }
                SDL_RenderGeometry(contexts.sdlRenderer, draw.texture, vertices.data(),
                                   static_cast<int>(vertices.size()), draw.indices.data(),
                                   static_cast<int>(draw.indices.size()));
            }
            SDL_RenderPresent(contexts.sdlRenderer);
            glFinish(); // SDL's context is current after its present
        }
    setFrameRate(state, level.sdl.size());
}

void drawFloor(benchmark::State& state, const Level* drawn)
{
    const Level& level = *drawn;
    contexts.makeOursCurrent();
    Renderer& renderer = *theEngine().getRenderer();
    const auto program = theEngine().getCache()->getShader(PROGRAM_TEXTURE);
    const std::vector<Matrix4> identity{Matrix4::IDENTITY};
    for (auto _ : state)
        for (const FloorFrame& frame : level.floor)
        {
            renderer.clear();
            renderer.bindTexture(level.textures[frame.texture], 0);
            renderer.bindShader(program);
            program->setVertexShaderConstant(0, identity);
            renderer.drawMesh(frame.mesh, 0, DrawMode::TRIANGLE_LIST);
            renderer.present();
            glFinish();
        }
    setFrameRate(state, level.floor.size());
}

// Prints the usual table, then each level's frame rates and the ratios ours / SDL and ours / floor.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto fps = run.counters.find("fps");
            if (fps == run.counters.end() || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            const std::size_t slash = name.find('/');
            const std::string way = name.substr(0, slash);
            std::string level = name.substr(slash + 1);
            level = level.substr(0, level.find('/'));
            rates[level][way] = fps->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %12s %12s %12s %9s %11s\n", "level", "ours", "SDL", "floor", "ours/SDL",
                    "ours/floor");
        for (auto& [level, rate] : rates)
        {
            const double ours = rate["ours"];
            const double sdl = rate["sdl"];
            const double floor = rate["floor"];
            std::printf("%-10s %8.1f fps %8.1f fps %8.1f fps %9.2f %11.2f\n", level.c_str(), ours, sdl, floor,
                        sdl > 0.0 ? ours / sdl : 0.0, floor > 0.0 ? ours / floor : 0.0);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> rates;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("grimvale-frames-" + std::to_string(std::random_device{}())))
                                   .string();
    std::filesystem::create_directories(folder);

    std::vector<std::pair<int, std::string>> recorded;
    for (const int level : LEVELS)
    {
        const std::string file = folder + "/" + levelName(level) + ".draws";
        const std::string failure = recordLevel(level, folder, file);
        if (failure.empty())
            recorded.emplace_back(level, file);
        else
            std::printf("level %s skipped: %s\n", levelName(level).c_str(), failure.c_str());
    }

    if (!contexts.init())
        std::printf("no OpenGL 3.3 context or no SDL renderer: nothing measured\n");
    else
        for (const auto& [number, file] : recorded)
        {
            auto level = std::make_unique<Level>();
            const std::string failure = prepareLevel(*level, file);
            if (!failure.empty())
            {
                level->release();
                std::printf("level %s skipped: %s\n", levelName(number).c_str(), failure.c_str());
                continue;
            }
            std::size_t draws = 0;
            for (const auto& frame : level->ours)
                draws += frame.size();
            std::printf("level %s: %zu recorded frames, %zu of them drawn, %.1f draws each on average\n",
                        levelName(number).c_str(), level->list.frames.size(), level->frames.size(),
                        static_cast<double>(draws) / static_cast<double>(level->frames.size()));
            const Level* drawn = level.get(); // kept in `levels` until the runs are over
            const std::string suffix = "/level_" + levelName(number);
            for (const auto& [way, function] :
                 std::vector<std::pair<std::string, void (*)(benchmark::State&, const Level*)>>{
                     {"ours", drawOurs}, {"sdl", drawSdl}, {"floor", drawFloor}})
                benchmark::RegisterBenchmark((way + suffix).c_str(), function, drawn)
                    ->MinTime(SECONDS_PER_CASE)
                    ->UseRealTime()
                    ->Unit(benchmark::kMillisecond);
            levels.push_back(std::move(level));
        }
    std::filesystem::remove_all(folder);
    if (!levels.empty())
        std::printf("SDL's renderer (%s) blends %s\n", rendererName(),
                    contexts.blendMatches ? "as ours" : "with SDL_BLENDMODE_BLEND: it refused ours");

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& level : levels)
        level->release();
    levels.clear();
    if (contexts.sdlRenderer)
        SDL_DestroyRenderer(contexts.sdlRenderer);
    if (contexts.sdlWindow)
        SDL_DestroyWindow(contexts.sdlWindow);
    theEngine().end();
    return 0;
}
