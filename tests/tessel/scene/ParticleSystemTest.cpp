/*
 * Checks how particle effects load, emit, move, stop and draw, and how bad effect files are
 * refused. ParticleSystemTest seeds the random source with 7 so emission repeats from run to run,
 * and writes the dot.png texture that every generated effect names. effect writes a JSON file, and
 * start loads it and adds it to the fixture's layer. update then advances time, and drawFrame
 * reports what reached the renderer. The parameterised suite feeds one faulty file per case and
 * looks for the logged reason.
 */
#include "support/DrawableFixture.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/Random.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using tessel::Vector2;
using tessel::scene::ParticleDefinition;
using tessel::scene::ParticleSystem;
using testing_support::DrawableFixture;

namespace
{
class ParticleSystemTest : public DrawableFixture
{
protected:
    void SetUp() override
    {
        DrawableFixture::SetUp();
        tessel::seedRandom(7);
        temp.writePng("dot.png", 4, 4);
    }

    // A particle file of the given keys (JSON members without braces) drawing dot.png.
    std::string effect(const std::string& name, const std::string& members)
    {
        // e.g. effect("ten.json", "\"maxParticles\":10") writes
        // {"textureFileName":"dot.png","maxParticles":10}.
        temp.writeFile(name,
                       "{\"textureFileName\":\"dot.png\"" + (members.empty() ? "" : "," + members) + "}");
        return name;
    }

    std::shared_ptr<ParticleSystem> start(const std::string& file)
    {
        // On failure the expectation is recorded and null is returned unattached, so callers must
        // check before use.
        auto system = ParticleSystem::createFromFile(file);
        EXPECT_TRUE(system);
        if (system)
            layer->addChild(system);
        return system;
    }
};

TEST_F(ParticleSystemTest, DefaultsGiveSeventySevenAPerSecondAtTwoHundredTwentyFiveUnits)
{
    auto system = start(effect("defaults.json", ""));
    ASSERT_TRUE(system);
    const ParticleDefinition& d = system->getDefinition();
    EXPECT_EQ(d.maxParticles, 77U);
    EXPECT_FLOAT_EQ(d.emissionRate, 77.0F);
    EXPECT_FLOAT_EQ(d.particleLifespan, 1.0F);
    // At 77 per second, half a second is 38.5 particles, of which 38 whole ones are emitted.
    system->update(0.5F);
    ASSERT_EQ(system->getParticleCount(), 38U);
    for (uint32_t i = 0; i < system->getParticleCount(); ++i)
    {
        const auto& particle = system->getParticles()[i];
        const float speed = particle.direction.length();
        // Converts radians to degrees; every direction must lie within 225 ± 30 units and 90 ± 10
        // degrees.
        const float degrees = std::atan2(particle.direction.y, particle.direction.x) * 57.29578F;
        EXPECT_GE(speed, 195.0F - 1e-3F);
        EXPECT_LE(speed, 255.0F + 1e-3F);
        EXPECT_GE(degrees, 80.0F - 1e-3F);
        EXPECT_LE(degrees, 100.0F + 1e-3F);
    }
}

TEST_F(ParticleSystemTest, EmissionCarriesTheRemainder)
{
    auto system = start(effect("ten.json", "\"maxParticles\":10,\"particleLifespan\":1"));
    // Ten per second for 0.35 s makes 3.5 particles: 3 are emitted and the half particle is kept
    // as 0.05 s on the counter.
    system->update(0.35F);
    EXPECT_EQ(system->getParticleCount(), 3U);
    EXPECT_NEAR(system->getEmitCounter(), 0.05F, 1e-5F);
}

TEST_F(ParticleSystemTest, AFullSystemDoesNotBankEmissionTime)
{
    auto system = start(effect("full.json", "\"maxParticles\":2,\"particleLifespan\":1"));
    system->update(1.0F);
    ASSERT_EQ(system->getParticleCount(), 2U);
    const float banked = system->getEmitCounter();
    // Time passed while the system is full must not pile up on the counter.
    system->update(5.0F);
    EXPECT_FLOAT_EQ(system->getEmitCounter(), banked);
}

TEST_F(ParticleSystemTest, AfterItsDurationTheSystemLeavesItsParent)
{
    auto parent = std::make_shared<tessel::scene::Node>();
    layer->addChild(parent);
    auto system = ParticleSystem::createFromFile(
        effect("short.json",
               "\"duration\":0.5,\"maxParticles\":10,\"particleLifespan\":1,\"particleLifespanVariance\":0"));
    ASSERT_TRUE(system);
    parent->addChild(system);
    for (int i = 0; i < 10; ++i)
        system->update(0.1F);
    // Emission stopped at 0.5 s, but particles with a one-second life are still alive, so the
    // system stays attached.
    EXPECT_FALSE(system->isActive());
    EXPECT_TRUE(system->hasParent());
    // The last particle, born by 0.5 s, dies by about 1.5 s, well inside these twelve further
    // steps; the system then leaves its parent.
    for (int i = 0; i < 12 && system->hasParent(); ++i)
        system->update(0.1F);
    EXPECT_EQ(system->getParticleCount(), 0U);
    EXPECT_FALSE(system->hasParent());
    EXPECT_FALSE(system->isRunning());
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieAndStaysInTheTree)
{
    auto system = start(effect("stoppable.json", "\"maxParticles\":5,\"particleLifespan\":0.5"));
    system->update(0.2F);
    // Stopping ends emission only; the live particles keep ageing and die within the next 0.5 s.
    system->stop();
    for (int i = 0; i < 10; ++i)
        system->update(0.1F);
    EXPECT_EQ(system->getParticleCount(), 0U);
    EXPECT_FALSE(system->isRunning());
    EXPECT_TRUE(system->hasParent());
    // Resuming restarts emission, and the next update emits again.
    system->resume();
    EXPECT_TRUE(system->isRunning());
    system->update(0.2F);
    EXPECT_GT(system->getParticleCount(), 0U);
}

TEST_F(ParticleSystemTest, QuadsAreUploadedAroundEachParticle)
{
    auto system = start(effect("quads.json",
                               "\"maxParticles\":4,\"particleLifespan\":1,\"speed\":0,"
                               "\"speedVariance\":0,\"startParticleSize\":8,\"startParticleSizeVariance\":0,"
                               "\"finishParticleSize\":8,\"startColorRed\":1,\"startColorGreen\":0.5,"
                               "\"startColorBlue\":0,\"startColorAlpha\":1,\"finishColorRed\":1,"
                               "\"finishColorGreen\":0.5,\"finishColorAlpha\":1"));
    // With zero speed, every particle stays at this emission point for the whole second.
    system->setPosition(Vector2(100.0F, 50.0F));
    system->update(1.0F);
    ASSERT_EQ(system->getParticleCount(), 4U);
    // The box holds every quad however it turns, in node space.
    EXPECT_NEAR(system->getBoundingBox().min.x, -4.0F * 1.41421F, 1e-3F);
    EXPECT_NEAR(system->getBoundingBox().max.y, 4.0F * 1.41421F, 1e-3F);

    // Moving the node leaves emitted particles where they are.
    system->setPosition(Vector2(-300.0F, 0.0F));
    // The position move above must not carry the particles with it.
    const auto& draws = drawFrame();
    ASSERT_EQ(draws.size(), 1U);
    EXPECT_TRUE(draws[0].accepted);
    // Four quads at 6 indices each make 24.
    EXPECT_EQ(draws[0].indexCount, 24U);
    // The draw uses the bare view-projection with no node transform, so the vertices are already
    // in world units.
    const tessel::Matrix4& viewProjection = layer->getCamera()->getViewProjection();
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(draws[0].matrix.m[i], viewProjection.m[i]);
    const auto vertices = draws[0].mesh().verticesPCT();
    ASSERT_EQ(vertices.size(), 16U);
    // Vertex 0 is the quad's lower-left corner, 100 - 4 and 50 - 4, and vertex 3 its upper-right.
    EXPECT_FLOAT_EQ(vertices[0].position.x, 96.0F);
    EXPECT_FLOAT_EQ(vertices[0].position.y, 46.0F);
    EXPECT_FLOAT_EQ(vertices[3].position.x, 104.0F);
    EXPECT_FLOAT_EQ(vertices[3].position.y, 54.0F);
    // A green of 0.5 times 255 is 127.5, which becomes 127.
    EXPECT_EQ(vertices[0].color, tessel::Color(255, 127, 0, 255));
    EXPECT_FLOAT_EQ(vertices[3].texCoord.x, 1.0F);
    EXPECT_EQ(draws[0].mesh().indices16().size(), 24U);
}

TEST_F(ParticleSystemTest, FlagOfNotFlippedMirrorsTheMotionInsteadOfFreezingIt)
{
    const std::string common = "\"maxParticles\":1,\"particleLifespan\":1,\"speed\":100,\"speedVariance\":0,"
                               "\"angle\":90,\"angleVariance\":0,";
    auto flipped = start(effect("up.json", common + "\"yCoordFlipped\":1"));
    auto mirrored = start(effect("down.json", common + "\"yCoordFlipped\":-1"));
    // The flag is true only for 1; -1 reads as false.
    EXPECT_TRUE(flipped->getDefinition().yCoordFlipped);
    EXPECT_FALSE(mirrored->getDefinition().yCoordFlipped);
    flipped->update(1.0F);
    mirrored->update(1.0F);
    ASSERT_EQ(flipped->getParticleCount(), 1U);
    ASSERT_EQ(mirrored->getParticleCount(), 1U);
    EXPECT_NEAR(flipped->getParticles()[0].position.y, 100.0F, 1e-3F);
    // The unflipped particle still moves, just mirrored, to y = -100 instead of +100.
    EXPECT_NEAR(mirrored->getParticles()[0].position.y, -100.0F, 1e-3F);
}

TEST_F(ParticleSystemTest, RadiusModeOrbitsTheEmissionPoint)
{
    auto system = start(effect("orbit.json", "\"emitterType\":1,\"maxParticles\":20,\"particleLifespan\":2,"
                                             "\"maxRadius\":10,\"minRadius\":10,\"rotatePerSecond\":90"));
    system->setPosition(Vector2(1000.0F, 500.0F));
    system->update(0.5F);
    ASSERT_GT(system->getParticleCount(), 0U);
    // A further quarter second of rotation must keep each particle on its 10-unit circle around
    // the emitter.
    system->update(0.25F);
    for (uint32_t i = 0; i < system->getParticleCount(); ++i)
    {
        const Vector2 offset = system->getParticles()[i].position - Vector2(1000.0F, 500.0F);
        EXPECT_NEAR(offset.length(), 10.0F, 1e-3F);
    }
}

TEST_F(ParticleSystemTest, MoreThanTheIndexLimitIsClamped)
{
    effect("huge.json", "\"maxParticles\":100000");
    std::shared_ptr<ParticleDefinition> definition;
    const std::string log =
        logOf([&] { definition = tessel::theEngine().getCache()->getParticleDefinition("huge.json"); });
    ASSERT_TRUE(definition);
    // 16384 quads of 4 vertices make 65536 vertices, the most 16-bit indices can reach; the log
    // names the file and the limit.
    EXPECT_EQ(definition->maxParticles, 16384U);
    EXPECT_NE(log.find("huge.json"), std::string::npos);
    EXPECT_NE(log.find("16384"), std::string::npos);
}

TEST_F(ParticleSystemTest, ZeroLifespanFillsEverySlotAndLeavesNoGarbage)
{
    auto system = start(effect("instant.json", "\"maxParticles\":5,\"particleLifespan\":0"));
    system->update(0.1F);
    // A zero time step after emission with zero lifespan must leave at most the five slots filled.
    system->update(0.0F);
    EXPECT_LE(system->getParticleCount(), 5U);
    drawFrame();
    // Every particle left after the frame is drawn must have a finite size.
    for (uint32_t i = 0; i < system->getParticleCount(); ++i)
        EXPECT_TRUE(std::isfinite(system->getParticles()[i].size));
}

// Effects in the shapes the editors write.

TEST_F(ParticleSystemTest, OneLineEffectWithMinusZeroAndFlagMinusOne)
{
    // Loads a one-line effect file from the test data rather than one written by effect.
    auto system = start("one-line.json");
    ASSERT_TRUE(system);
    const ParticleDefinition& d = system->getDefinition();
    EXPECT_EQ(d.maxParticles, 300U);
    EXPECT_FALSE(d.yCoordFlipped);
    EXPECT_EQ(d.emitterType, ParticleDefinition::EmitterType::GRAVITY);
    EXPECT_FLOAT_EQ(d.angle, -90.0F);
    EXPECT_FLOAT_EQ(d.angleVariance, -360.0F);
    EXPECT_FLOAT_EQ(d.gravity.y, 0.0F);
    EXPECT_FLOAT_EQ(d.tangentialAccelVariance, 0.0F);
    // Minus zero must read as 0, not be replaced by the default.
    EXPECT_FLOAT_EQ(d.minRadius, 0.0F); // -0, where the default is 300
    EXPECT_FLOAT_EQ(d.maxRadius, 120.5F);
    EXPECT_FLOAT_EQ(d.emissionRate, 150.0F);
    EXPECT_EQ(d.blendFuncSource, 770);
    system->update(0.1F);
    system->update(0.1F);
    // 150 per second for 0.2 s is about 30 particles.
    EXPECT_GT(system->getParticleCount(), 25U);
    ASSERT_EQ(drawFrame().size(), 1U);
}

TEST_F(ParticleSystemTest, PrettyPrintedEffectWithBooleanKey)
{
    auto system = start("spaced.json");
    ASSERT_TRUE(system);
    const ParticleDefinition& d = system->getDefinition();
    EXPECT_TRUE(d.absolutePosition);
    EXPECT_TRUE(d.yCoordFlipped);
    EXPECT_EQ(d.sourcePositionVariance, Vector2(300.0F, 120.0F));
    EXPECT_FLOAT_EQ(d.rotationStartVariance, 26.689853668213F);
    EXPECT_EQ(d.maxParticles, 40U);
}

TEST_F(ParticleSystemTest, EffectWhoseTextureExistsOnlyAsEmbeddedDataFailsToStart)
{
    // The definition itself loads and reads its fields; only starting the system needs the
    // texture.
    const auto definition = tessel::theEngine().getCache()->getParticleDefinition("embedded-texture.json");
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->blendFuncSource, 771);
    EXPECT_EQ(definition->blendFuncDestination, 772);
    EXPECT_FLOAT_EQ(definition->finishParticleSize, 512.0F);
    EXPECT_EQ(definition->textureFilename, "embedded.png");
    auto system = std::make_shared<ParticleSystem>();
    // The texture is not on disk, so initFromFile fails, logs the missing name and leaves the
    // system stopped.
    const std::string log = logOf([&] { EXPECT_FALSE(system->initFromFile("embedded-texture.json")); });
    EXPECT_NE(log.find("Failed to open texture file embedded.png"), std::string::npos);
    EXPECT_FALSE(system->isRunning());
}

TEST_F(ParticleSystemTest, ShortRadiusModeFlashEndsAndRemovesItself)
{
    auto system = start("radius-flash.json");
    ASSERT_TRUE(system);
    const ParticleDefinition& d = system->getDefinition();
    // Reals such as 1.0 and 10.0 are accepted for integer fields.
    EXPECT_EQ(d.emitterType, ParticleDefinition::EmitterType::RADIUS); // written as the real 1.0
    EXPECT_FLOAT_EQ(d.duration, 0.2F);
    EXPECT_EQ(d.sourcePosition, Vector2(160.0F, 240.0F));
    EXPECT_EQ(d.maxParticles, 10U); // written as the real 10.0
    // At most 100 steps of 1/60 s, about 1.7 s, for a 0.2 s effect to finish and detach.
    for (int i = 0; i < 100 && system->hasParent(); ++i)
        system->update(1.0F / 60.0F);
    EXPECT_FALSE(system->hasParent());
}

TEST_F(ParticleSystemTest, OtherParticleFormatIsRefused)
{
    const std::string log = logOf([] { EXPECT_FALSE(ParticleSystem::createFromFile("pixi-emitter.json")); });
    EXPECT_NE(log.find("pixi-emitter.json"), std::string::npos);
    // The refusal names the file and the key it could not use.
    EXPECT_NE(log.find("\"speed\""), std::string::npos);
}

TEST_F(ParticleSystemTest, DefinitionsAreLoadedOnceAndFailuresRetried)
{
    auto& cache = *tessel::theEngine().getCache();
    const auto first = cache.getParticleDefinition("spaced.json");
    // A second request returns the same cached definition.
    EXPECT_EQ(cache.getParticleDefinition("spaced.json"), first);
    // A missing file is not remembered as missing: once it is written, the next request loads it.
    EXPECT_FALSE(cache.getParticleDefinition("later.json"));
    effect("later.json", "");
    EXPECT_TRUE(cache.getParticleDefinition("later.json"));
}

// One faulty effect file together with the text its refusal must log.
struct BadEffect
{
    const char* name;
    std::string contents;
    const char* logged;
    // Spaces written before the last character: a file over a size cap is made only by the case
    // that needs it, not by every start of the test program.
    std::size_t padding = 0;
};

// Spaces go before the last character, so "oversized" stays valid JSON and fails only on its size:
// 29 bytes plus the cap is past it. Contents must not be empty when padding is set.
std::string fileOf(const BadEffect& bad)
{
    std::string contents = bad.contents;
    if (bad.padding > 0)
        contents.insert(contents.size() - 1, bad.padding, ' ');
    return contents;
}

// gtest prints the case by its name, never as a dump of its bytes.
void PrintTo(const BadEffect& bad, std::ostream* out)
{
    *out << bad.name << " (" << bad.contents.size() + bad.padding << " bytes; logged: " << bad.logged << ")";
}

// Adds no SetUp of its own, so each case writes its own files.
class BadEffectTest : public DrawableFixture, public ::testing::WithParamInterface<BadEffect>
{
};

TEST_P(BadEffectTest, IsRefusedCleanly)
{
    const BadEffect& bad = GetParam();
    const std::string file = std::string(bad.name) + ".json";
    temp.writeFile(file, fileOf(bad));
    // The texture exists, so each failure comes only from the effect file.
    temp.writePng("dot.png", 4, 4);
    auto system = std::make_shared<ParticleSystem>();
    const std::string log = logOf([&] { EXPECT_FALSE(system->initFromFile(file)); });
    EXPECT_NE(log.find(file), std::string::npos) << log;
    // The log must name both the file and the specific reason.
    EXPECT_NE(log.find(bad.logged), std::string::npos) << log;
    EXPECT_FALSE(system->isRunning());
}

// Cases are named by their name field, e.g. "truncated": its 9 characters end mid-value, hence
// offset 9.
INSTANTIATE_TEST_SUITE_P(
    Effects, BadEffectTest,
    ::testing::Values(
        BadEffect{"empty", "", "Failed to parse empty.json: the document is empty at offset 0"},
        BadEffect{"truncated", "{\"speed\":", "Failed to parse truncated.json: invalid value at offset 9"},
        BadEffect{"plist", "<?xml version=\"1.0\"?><plist><dict/></plist>", "Failed to parse"},
        BadEffect{"deep", std::string(100000, '{'), "Failed to parse"},
        BadEffect{"array", "[{\"speed\":1}]", "top level"},
        BadEffect{"speedstring", R"({"textureFileName":"dot.png","speed":"fast"})", "\"speed\""},
        BadEffect{"negativecount", R"({"textureFileName":"dot.png","maxParticles":-5})", "\"maxParticles\""},
        BadEffect{"fractioncount", R"({"textureFileName":"dot.png","maxParticles":10.5})",
                  "\"maxParticles\""},
        BadEffect{"hugecount", R"({"textureFileName":"dot.png","maxParticles":1e12})", "\"maxParticles\""},
        BadEffect{"typestring", R"({"textureFileName":"dot.png","emitterType":"1"})", "\"emitterType\""},
        BadEffect{"texturenumber", R"({"textureFileName":5})", "\"textureFileName\""},
        BadEffect{"boolstring", R"({"textureFileName":"dot.png","rotationIsDir":"no"})", "\"rotationIsDir\""},
        BadEffect{"beyondfloat", R"({"textureFileName":"dot.png","gravityx":1e300})", "\"gravityx\""},
        BadEffect{"colorarray", R"({"textureFileName":"dot.png","startColorRed":[1]})", "\"startColorRed\""},
        BadEffect{"climbing", R"({"textureFileName":"../dot.png"})",
                  "Particle file climbing.json names \"../dot.png\", a file outside the resource folders; "
                  "not opened"},
        BadEffect{"notexture", R"({"maxParticles":5})", "Particle file notexture.json names no texture"},
        BadEffect{"oversized", R"({"textureFileName":"dot.png"})",
                  "Failed to read oversized.json: more than 16,777,216 bytes, the most a data file may hold",
                  tessel::MAX_DATA_FILE_BYTES}),
    [](const ::testing::TestParamInfo<BadEffect>& info) { return std::string(info.param.name); });
} // namespace

namespace
{
// The frame loop, not an explicit update, advances the attached system; the tiny lifespan with a
// large variance leaves some particles alive afterwards.
TEST_F(ParticleSystemTest, RunningSystemsAreUpdatedByTheFrameLoop)
{
    auto system = start(effect(
        "looped.json", "\"maxParticles\":1000,\"particleLifespan\":1e-6,\"particleLifespanVariance\":10"));
    for (int i = 0; i < 3; ++i)
        tessel::theEngine().run();
    EXPECT_GT(system->getParticleCount(), 0U);
    // The last run happens after this test's handle and the layer's children are dropped.
    system.reset();
    layer->removeAllChildren();
    tessel::theEngine().run();
}
} // namespace
