// One physics step with many dynamic boxes resting and sliding on static tiled floors, in the
// game's grid world and, as the reference, in Box2D; and the time to read a level file.

#include "level/LevelFile.h"
#include "physics/Physics.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace Grimvale;

namespace
{
// A 60 Hz tick and a downward gravity, shared by both worlds.
constexpr float STEP = 1.0F / 60.0F;
constexpr float GRAVITY = -24.0F;
// sceneFor divides the benchmark argument by this count, so an argument of 1000 gives 2 lanes and
// 10000 gives 20.
constexpr int BOXES_PER_LANE = 500;
constexpr float BOX_SIZE = 0.3F;        // the player's box
constexpr float BOX_SPACING = 0.5F;     // sliding boxes never catch each other
constexpr float TILE_WIDTH = 0.8F;      // 320 pixels
constexpr float TILE_HEIGHT = 0.8F;     // square blocks: flat tiles would push boxes sideways at their ends
constexpr float LANE_SPACING = 3.0F;    // lanes sit in separate grid rows
constexpr float FLOOR_OVERHANG = 15.0F; // room to slide for every timed step
constexpr float SLIDE_SPEED = 1.0F;
// Steps run before timing so that the boxes have landed. With the fixed 600 timed steps, a sliding
// box moves about (30 + 600) / 60 × 1 = 10.5 units, which stays within the 15-unit overhang.
constexpr int SETTLE_STEPS = 30;
constexpr int TIMED_STEPS = 600;

// Even lanes rest, odd lanes slide to the right.
struct Scene
{
    int lanes;
    // 500 × 0.5 + 15 = 265 units of floor per lane.
    float laneLength() const { return BOXES_PER_LANE * BOX_SPACING + FLOOR_OVERHANG; }
    float laneY(int lane) const { return static_cast<float>(lane) * LANE_SPACING; }
    // The tile's top is 0.4 above laneY and the box's half height is 0.15, so the box centre is
    // 0.55 up, plus 0.0005 so the box starts just clear of the tile; for lane 1 that is 3.5505.
    float boxY(int lane) const { return laneY(lane) + TILE_HEIGHT / 2.0F + BOX_SIZE / 2.0F + 0.0005F; }
    // 265 / 0.8 = 331.25, truncated to 331, plus 1 gives 332 tiles placed from x = 0 to 264.8.
    int tilesPerLane() const { return static_cast<int>(laneLength() / TILE_WIDTH) + 1; }
    static bool slides(int lane) { return lane % 2 == 1; }
};

BodyDefinition gridBox(float x, float y, float width, float height, int32_t type)
{
    BodyDefinition definition;
    definition.shape = SHAPE_BOX;
    definition.type = type;
    definition.position = {x, y};
    definition.width = width;
    definition.height = height;
    definition.friction = 0.5F;
    return definition;
}

std::shared_ptr<Physics> buildGridScene(const Scene& scene)
{
    // The bounds pad the scene by 2 on every side; with 2 lanes they run from (-2, -2) to (267,
    // 8).
    const tessel::AABB2 bounds({-2.0F, -2.0F}, {scene.laneLength() + 2.0F, scene.laneY(scene.lanes) + 2.0F});
    auto world = std::make_shared<Physics>(tessel::Vector2(0.0F, GRAVITY), bounds);
    for (int lane = 0; lane < scene.lanes; ++lane)
    {
        for (int tile = 0; tile < scene.tilesPerLane(); ++tile)
            world->createBody(gridBox(static_cast<float>(tile) * TILE_WIDTH, scene.laneY(lane), TILE_WIDTH,
                                      TILE_HEIGHT, BODY_STATIC));
        for (int i = 0; i < BOXES_PER_LANE; ++i)
        {
            // Box positions run from x = 0 to 499 × 0.5 = 249.5; only the odd lanes get a starting
            // velocity.
            const auto body = world->createBody(gridBox(static_cast<float>(i) * BOX_SPACING, scene.boxY(lane),
                                                        BOX_SIZE, BOX_SIZE, BODY_DYNAMIC));
            if (Scene::slides(lane))
                body->velocity = {SLIDE_SPEED, 0.0F};
        }
    }
    return world;
}

void addBox2DBox(b2World& world, float x, float y, float width, float height, bool dynamic, float friction)
{
    b2BodyDef bodyDefinition;
    bodyDefinition.type = dynamic ? b2_dynamicBody : b2_staticBody;
    bodyDefinition.position.Set(x, y);
    b2Body* body = world.CreateBody(&bodyDefinition);
    b2PolygonShape shape;
    // SetAsBox takes half extents, so the full width and height are halved here to match the grid
    // world's sizes.
    shape.SetAsBox(width / 2.0F, height / 2.0F);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 10.0F;
    fixture.friction = friction;
    body->CreateFixture(&fixture);
    // Only the sliding lanes' boxes are both dynamic and frictionless, so the starting velocity
    // reaches exactly those boxes.
    if (dynamic && friction == 0.0F)
        body->SetLinearVelocity({SLIDE_SPEED, 0.0F});
}

// Sliding boxes get no friction in Box2D, whose friction would stop them; sleeping is off so that
// every box is simulated in every step, as in the grid world.
std::unique_ptr<b2World> buildBox2DScene(const Scene& scene)
{
    auto world = std::make_unique<b2World>(b2Vec2(0.0F, GRAVITY));
    world->SetAllowSleeping(false);
    for (int lane = 0; lane < scene.lanes; ++lane)
    {
        for (int tile = 0; tile < scene.tilesPerLane(); ++tile)
            addBox2DBox(*world, static_cast<float>(tile) * TILE_WIDTH, scene.laneY(lane), TILE_WIDTH,
                        TILE_HEIGHT, false, 0.5F);
        for (int i = 0; i < BOXES_PER_LANE; ++i)
            addBox2DBox(*world, static_cast<float>(i) * BOX_SPACING, scene.boxY(lane), BOX_SIZE, BOX_SIZE,
                        true, Scene::slides(lane) ? 0.0F : 0.5F);
    }
    return world;
}

Scene sceneFor(const benchmark::State& state)
{
    // Integer division: an argument that is not a multiple of 500 is truncated to whole lanes.
    return {static_cast<int>(state.range(0)) / BOXES_PER_LANE};
}

void BM_GridWorldStep(benchmark::State& state)
{
    const auto world = buildGridScene(sceneFor(state));
    // Settling happens outside the timed loop, so landing is not part of the measured step cost.
    for (int i = 0; i < SETTLE_STEPS; ++i)
        world->step(STEP);
    for (auto _ : state)
        world->step(STEP);
    // The count includes the static tiles: 2 lanes give 2 × (332 + 500) = 1664 bodies.
    state.counters["bodies"] = static_cast<double>(world->getBodies().size());
}

void BM_Box2DStep(benchmark::State& state)
{
    const auto world = buildBox2DScene(sceneFor(state));
    // 8 velocity iterations and 3 position iterations, used in both the settling steps and the
    // timed steps.
    for (int i = 0; i < SETTLE_STEPS; ++i)
        world->Step(STEP, 8, 3);
    for (auto _ : state)
        world->Step(STEP, 8, 3);
    state.counters["bodies"] = static_cast<double>(world->GetBodyCount());
}

// The fixed iteration count makes both worlds simulate the same 600 steps, which keeps the sliders
// on their floors.
BENCHMARK(BM_GridWorldStep)->Arg(1000)->Arg(10000)->Iterations(TIMED_STEPS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Box2DStep)->Arg(1000)->Arg(10000)->Iterations(TIMED_STEPS)->Unit(benchmark::kMicrosecond);

void readLevel(benchmark::State& state, const std::string& path)
{
    for (auto _ : state)
    {
        // The whole file is read and parsed on every iteration; the DoNotOptimize on the parsed
        // objects keeps that work from being dropped.
        const LevelFile level = LevelFile::read(path);
        benchmark::DoNotOptimize(level.objects.data());
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

void BM_ReadFixtureLevel(benchmark::State& state)
{
    readLevel(state, std::string(GRIMVALE_TEST_DATA) + "/levels/full.lvl");
}

// A level far larger than any hand-made one: 5,000 objects with every key.
void BM_ReadLargeLevel(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "grimvale-bench-large.lvl";
    {
        // The inner scope closes the stream, flushing the file, before readLevel opens it.
        std::ofstream file(path);
        file << R"({"leftBound": 0, "bottomBound": 0, "rightBound": 100000, "topBound": 4000,
            "spawnPoints": [{"positionX": 10, "positionY": 10, "flipX": false}],
            "finishPoints": [{"id": 1, "positionX": 99000, "positionY": 10}], "wayPoints": [], "objects": [)";
        // Object ids run from 2 to 5001, leaving id 1 to the finish point. Their x positions run
        // from 0 to 99,980, inside the right bound of 100,000.
        for (int i = 0; i < 5000; ++i)
            file << (i ? "," : "") << R"({"id": )" << i + 2
                 << R"(, "objectDefinitionId": 1, "physicsEnabled": true,
                "depth": 0, "positionX": )"
                 << i * 20 << R"(, "positionY": 100.5, "rotation": 0, "scaleX": 1,
                "scaleY": 1, "flipX": false, "flipY": false, "zOrder": 1, "connectedEntityId": 1})";
        file << "]}";
    }
    readLevel(state, path.string());
    // The file is removed only after every timed read is done.
    std::filesystem::remove(path);
}

BENCHMARK(BM_ReadFixtureLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLargeLevel)->Unit(benchmark::kMillisecond);
} // namespace
