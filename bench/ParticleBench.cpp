// Particle update cost at 10,000 live particles: one system of 10,000 and 100 systems of 100,
// in steady state (as many born as die each step), stepped at 60 Hz.
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Random.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
using tessel::scene::ParticleSystem;

// STEP is the 60 Hz tick used both to fill systems and in every timed update; LIFESPAN goes into
// each effect file with zero variance, so every particle lives exactly 2 s.
constexpr float STEP = 1.0F / 60.0F;
constexpr float LIFESPAN = 2.0F;

// A temporary resource folder holding a particle texture and one effect per capacity.
class BenchResources
{
public:
    // Builds everything once: a scratch folder holding the texture, the engine started on the
    // empty renderer, that folder added as a resource path, a program registered for the texture
    // program's name, and the layer the systems are attached to.
    BenchResources()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-bench-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in place in the string's own buffer, so on success pattern
        // already names the created folder.
        if (mkdtemp(pattern.data()))
            folder = pattern;
        // 16 × 16 RGBA, every byte 255, so the texture is opaque white; the row stride passed is
        // 16 × 4 = 64 bytes.
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        stbi_write_png((folder + "/spark.png").c_str(), 16, 16, 4, pixels.data(), 16 * 4);

        // The arguments are set before init so that the engine starts on the "empty" renderer.
        tessel::setArgs({"bench", "--renderer", "empty"});
        tessel::Settings settings;
        settings.size = tessel::Size2(800.0F, 600.0F);
        auto& engine = tessel::theEngine();
        engine.init(settings);
        engine.getFileSystem()->addResourcePath(folder);
        // The program is built from no source text and stored under PROGRAM_TEXTURE, so lookups of
        // that name in the cache find one.
        engine.getCache()->setShader(tessel::video::PROGRAM_TEXTURE,
                                     engine.getRenderer()->loadShaderFromMemory(
                                         nullptr, 0, nullptr, 0, tessel::video::VertexPCT::ATTRIBUTES));
        layer = tessel::scene::Layer::create();
        layer->getCamera()->updateProjection();
    }

    // Deletes the folder and the files written into it; as the function-local static in
    // resources(), this runs at program exit.
    ~BenchResources() { std::filesystem::remove_all(folder); }

    // Writes one effect file per capacity and returns only its bare name, e.g. 100 gives
    // "effect100.json", which createFromFile resolves through the resource path added in the
    // constructor. Calling again with the same capacity rewrites the same file.
    std::string effect(uint32_t capacity) const
    {
        const std::string name = "effect" + std::to_string(capacity) + ".json";
        std::ofstream(folder + "/" + name)
            << "{\"textureFileName\":\"spark.png\",\"maxParticles\":" << capacity
            << ",\"particleLifespan\":" << LIFESPAN
            << ",\"particleLifespanVariance\":0,\"radialAcceleration\":20,\"tangentialAcceleration\":10,"
               "\"gravityy\":-100,\"startParticleSize\":16,\"finishParticleSize\":4,\"rotationEnd\":180}";
        return name;
    }

    // Systems filled to steady state.
    std::vector<std::shared_ptr<ParticleSystem>> systems(uint32_t count, uint32_t capacity) const
    {
        // Reseeding on each call gives every run the same particle sequence.
        tessel::seedRandom(1);
        std::vector<std::shared_ptr<ParticleSystem>> result;
        const std::string file = effect(capacity);
        for (uint32_t i = 0; i < count; ++i)
        {
            auto system = ParticleSystem::createFromFile(file);
            // Ten systems to a row, 60 apart in x and 50 apart in y, centred on the origin: system
            // 0 sits at (-300, -250) and system 99 at (240, 245).
            system->setPosition(tessel::Vector2(static_cast<float>(i % 10) * 60.0F - 300.0F,
                                                static_cast<float>(i / 10) * 50.0F - 250.0F));
            layer->addChild(system);
            // About 180 steps, i.e. 1.5 lifespans, so the first particles have already died and
            // births match deaths before timing starts.
            for (float t = 0.0F; t < LIFESPAN * 1.5F; t += STEP)
                system->update(STEP);
            result.push_back(system);
        }
        return result;
    }

    std::string folder;
    std::shared_ptr<tessel::scene::Layer> layer;
};

// The engine and folder are set up on the first call and then shared by all three benchmarks.
BenchResources& resources()
{
    static BenchResources instance;
    return instance;
}

uint32_t liveCount(const std::vector<std::shared_ptr<ParticleSystem>>& systems)
{
    uint32_t live = 0;
    for (const auto& system : systems)
        live += system->getParticleCount();
    return live;
}

// Fresh systems are built on each call, and they are detached from the layer at the end, so
// systems left from earlier calls are not updated in later ones.
void updateSystems(benchmark::State& state, uint32_t count, uint32_t capacity)
{
    const auto systems = resources().systems(count, capacity);
    for (auto _ : state)
        for (const auto& system : systems)
            system->update(STEP);
    // Both counts are taken after the timed loop; items processed assumes the steady-state count
    // held in every iteration.
    state.counters["live"] = liveCount(systems);
    state.SetItemsProcessed(state.iterations() * liveCount(systems));
    for (const auto& system : systems)
        system->removeFromParent();
}

// Both cases hold 10,000 particles in total: here in a single system, in the next case spread
// across 100.
void BM_ParticleUpdate_OneSystemOf10000(benchmark::State& state)
{
    updateSystems(state, 1, 10000);
}

void BM_ParticleUpdate_100SystemsOf100(benchmark::State& state)
{
    updateSystems(state, 100, 100);
}

// Update plus the vertex rebuild and upload the frame's draw does.
void BM_ParticleUpdateAndDraw_OneSystemOf10000(benchmark::State& state)
{
    // The same setup as updateSystems, but with a single system that is also drawn after each
    // update.
    const auto systems = resources().systems(1, 10000);
    for (auto _ : state)
    {
        systems[0]->update(STEP);
        systems[0]->drawSelf();
    }
    state.counters["live"] = liveCount(systems);
    state.SetItemsProcessed(state.iterations() * liveCount(systems));
    systems[0]->removeFromParent();
}
} // namespace

BENCHMARK(BM_ParticleUpdate_OneSystemOf10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdate_100SystemsOf100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleUpdateAndDraw_OneSystemOf10000)->Unit(benchmark::kMicrosecond);
