/*
 * Drives the Physics world and the collision functions through small scenes of boxes and circles,
 * then checks positions, velocities and contact records after single steps of a sixtieth of a
 * second. The box and circle helpers fill in BodyDefinition values that createBody turns into
 * bodies. The fixture's world has no gravity, so tests that need gravity replace it. Some pairs
 * are built as bare Body objects so that shapesOverlap, normal and separate can be called
 * directly, without a world.
 */
#include "physics/Physics.h"
#include "physics/Collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace Grimvale;
using tessel::Vector2;

namespace
{
constexpr float STEP = 1.0F / 60.0F;
// The bounds span 1000 units each way; with the 1250 columns the cell test expects, each column is
// 0.8 wide.
const tessel::AABB2 GAME_BOUNDS({-500.0F, -500.0F}, {500.0F, 500.0F});

// Width and height are full extents: a box of width 1 centred at x 0 reaches from -0.5 to 0.5,
// which is why the boxes at -1 and 0 below touch exactly.
BodyDefinition box(Vector2 position, float width, float height, int32_t type = BODY_DYNAMIC)
{
    BodyDefinition definition;
    definition.shape = SHAPE_BOX;
    definition.type = type;
    definition.position = position;
    definition.width = width;
    definition.height = height;
    return definition;
}

BodyDefinition circle(Vector2 position, float radius, int32_t type = BODY_DYNAMIC)
{
    BodyDefinition definition;
    definition.shape = SHAPE_CIRCLE;
    definition.type = type;
    definition.position = position;
    definition.radius = radius;
    return definition;
}

// Searches every space in the grid, so it finds a body wherever it was filed, not only in the cell
// its position names.
bool inAnySpace(const Physics& world, const std::shared_ptr<Body>& body)
{
    for (const auto& [index, space] : world.getSpaces())
        if (std::find(space->bodies.begin(), space->bodies.end(), body) != space->bodies.end())
            return true;
    return false;
}

class PhysicsTest : public ::testing::Test
{
protected:
    // No gravity unless a test asks for it, so that motion comes only from the given velocities.
    std::shared_ptr<Physics> world = std::make_shared<Physics>(Vector2(0.0F, 0.0F), GAME_BOUNDS);
};
} // namespace

TEST_F(PhysicsTest, UnknownShapeMakesNoBody)
{
    // A default definition names no known shape, and neither does 3; neither one makes a body or
    // opens a grid space.
    BodyDefinition definition;
    EXPECT_EQ(world->createBody(definition), nullptr);
    definition.shape = 3;
    EXPECT_EQ(world->createBody(definition), nullptr);
    EXPECT_TRUE(world->getBodies().empty());
    EXPECT_TRUE(world->getSpaces().empty());
}

TEST_F(PhysicsTest, MassComesFromDensityAndArea)
{
    // An area of 0.5 × 0.2 times density 2 gives 0.2. The circle's mass of π × 1² shows that the
    // default density is 1.
    auto boxDefinition = box({}, 0.5F, 0.2F);
    boxDefinition.density = 2.0F;
    EXPECT_FLOAT_EQ(world->createBody(boxDefinition)->mass, 0.2F);
    EXPECT_FLOAT_EQ(world->createBody(circle({}, 1.0F))->mass, 3.1415927F);
}

TEST_F(PhysicsTest, CellsAreFoundWithCeilAndNeighboursClampAtZero)
{
    // A cell's index is row × 1250 + column, so the neighbour index 1250 below is row 1, column 0.
    EXPECT_EQ(world->getColumns(), 1250);
    const auto atMinimum = world->createBody(box({-500.0F, -500.0F}, 0.1F, 0.1F));
    EXPECT_EQ(atMinimum->getCellColumn(), 0);
    EXPECT_EQ(atMinimum->getCellRow(), 0);
    EXPECT_EQ(atMinimum->getCellIndex(), 0);
    // Rows and columns -1 are clamped away; rows and columns +1 stay.
    std::vector<int32_t> neighbours;
    for (const auto& space : atMinimum->getNeighbourSpaces())
        neighbours.push_back(space->cellIndex);
    EXPECT_EQ(neighbours, (std::vector<int32_t>{0, 1, 1250, 1251}));

    // (-499.9 + 500) / 0.8 = 0.125, which rounds up to column 1, whereas a position exactly on the
    // minimum stays in 0. Column 1 has neighbours in columns 0 to 2 of rows 0 and 1, six in all.
    const auto rightOfIt = world->createBody(box({-499.9F, -500.0F}, 0.1F, 0.1F));
    EXPECT_EQ(rightOfIt->getCellColumn(), 1);
    EXPECT_EQ(rightOfIt->getCellIndex(), 1);
    EXPECT_EQ(rightOfIt->getNeighbourSpaces().size(), 6U);
}

TEST_F(PhysicsTest, WildPositionsStillGetACell)
{
    // A position far outside the bounds and a NaN coordinate must both still be filed in some
    // space, and stepping them must not fail.
    const auto far = world->createBody(box({1e30F, -1e30F}, 1.0F, 1.0F));
    const auto lost = world->createBody(box({NAN, 0.0F}, 1.0F, 1.0F));
    EXPECT_TRUE(inAnySpace(*world, far));
    EXPECT_TRUE(inAnySpace(*world, lost));
    far->velocity = {1.0F, 1.0F};
    world->step(STEP);
}

TEST_F(PhysicsTest, TouchingBoxesAreSeparatedByTheMarginAndStopOnX)
{
    const auto wall = world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC));
    // The boxes start edge to edge. A step of 0.6 / 60 = 0.01 drives the mover 0.01 into the wall,
    // and separation puts it back at -1 less a margin of 0.0005; only the x velocity that drove it
    // in is cleared.
    const auto mover = world->createBody(box({-1.0F, 0.0F}, 1.0F, 1.0F));
    mover->velocity = {0.6F, 0.0F};
    world->step(STEP);
    EXPECT_FLOAT_EQ(mover->position.x, -1.0005F);
    EXPECT_EQ(mover->velocity.x, 0.0F);
    ASSERT_EQ(mover->contacts.size(), 1U);
    EXPECT_EQ(mover->contacts[0].normal, Vector2(-1.0F, 0.0F));
    EXPECT_EQ(wall->position, Vector2(0.0F, 0.0F));
}

TEST_F(PhysicsTest, AngledFallOntoABoxStopsTheFallOnly)
{
    world->createBody(box({0.0F, 0.0F}, 0.6F, 0.3F, BODY_STATIC));
    // The faller's bottom edge (0.3 - 0.15) rests on the static top (0.15). Falling 3 / 60 = 0.05
    // into the box lifts it back to 0.3 plus the 0.0005 margin, while its sideways motion of 1 /
    // 60 is kept.
    const auto faller = world->createBody(box({0.1F, 0.3F}, 0.3F, 0.3F));
    faller->velocity = {1.0F, -3.0F};
    world->step(STEP);
    EXPECT_FLOAT_EQ(faller->position.y, 0.3005F);
    EXPECT_EQ(faller->velocity.y, 0.0F);
    EXPECT_FLOAT_EQ(faller->velocity.x, 1.0F);
    EXPECT_NEAR(faller->position.x, 0.1F + 1.0F * STEP, 1e-6F);
}

TEST_F(PhysicsTest, SameCentreBoxesHaveNoNormalAndStayPut)
{
    // Identical centres give no direction to push along, so the normal is zero and separate leaves
    // a where it is.
    Body a({}, box({0.5F, 0.25F}, 1.0F, 1.0F));
    const Body b({}, box({0.5F, 0.25F}, 2.0F, 2.0F));
    EXPECT_TRUE(collision::shapesOverlap(a, b));
    EXPECT_EQ(collision::normal(a, b), Vector2(0.0F, 0.0F));
    collision::separate(a, b, {0.1F, 0.1F});
    EXPECT_EQ(a.position, Vector2(0.5F, 0.25F));
}

TEST_F(PhysicsTest, DiagonalBoxesAreNotBlockedButPushedVertically)
{
    // Each box overlaps the other by 0.5 on both axes. With neither axis smaller the normal is
    // zero, and separate resolves on y to 0.75 + 0.75 + 0.0005 = 1.5005, leaving x alone.
    Body a({}, box({1.0F, 1.0F}, 1.5F, 1.5F));
    const Body b({}, box({0.0F, 0.0F}, 1.5F, 1.5F));
    EXPECT_EQ(collision::normal(a, b), Vector2(0.0F, 0.0F));
    collision::separate(a, b, {});
    EXPECT_EQ(a.position.x, 1.0F);
    EXPECT_FLOAT_EQ(a.position.y, 1.5005F);
}

TEST_F(PhysicsTest, ShapeTestsIncludeTouchingAndTheCornerRegion)
{
    struct Case
    {
        const char* name;
        BodyDefinition a;
        BodyDefinition b;
        bool overlap;
    };
    // The 2 by 2 box has its corner at (1, 1). The circle at (1.3, 1.3) is √0.18 ≈ 0.42 from that
    // corner, inside radius 0.5, while the one at (1.4, 1.4) is √0.32 ≈ 0.57 away, outside it.
    // Touching edges count as overlap.
    const Case cases[] = {
        {"boxes touching on x", box({1.0F, 0.0F}, 1.0F, 1.0F), box({}, 1.0F, 1.0F), true},
        {"boxes apart on y", box({0.0F, 1.01F}, 1.0F, 1.0F), box({}, 1.0F, 1.0F), false},
        {"circles touching", circle({2.0F, 0.0F}, 1.0F), circle({}, 1.0F), true},
        {"circles apart", circle({1.5F, 1.5F}, 1.0F), circle({}, 1.0F), false},
        {"circle beside a box", circle({1.4F, 0.0F}, 0.5F), box({}, 2.0F, 2.0F), true},
        {"circle inside the corner reach", circle({1.3F, 1.3F}, 0.5F), box({}, 2.0F, 2.0F), true},
        {"circle outside the corner", circle({1.4F, 1.4F}, 0.5F), box({}, 2.0F, 2.0F), false},
    };
    for (const auto& testCase : cases)
    {
        const Body a({}, testCase.a);
        const Body b({}, testCase.b);
        EXPECT_EQ(collision::shapesOverlap(a, b), testCase.overlap) << testCase.name;
        // Every pair is also tried in the other order, so the result must not depend on which body
        // comes first.
        EXPECT_EQ(collision::shapesOverlap(b, a), testCase.overlap) << testCase.name << " (swapped)";
    }
}

TEST_F(PhysicsTest, CirclesArePushedApartAlongTheirCentres)
{
    const auto still = world->createBody(circle({0.0F, 0.0F}, 0.5F, BODY_STATIC));
    // These circles already overlap, with centres about 0.85 apart against radii summing to 1.
    // After the step the mover sits 1.0005 from the static centre, along the line joining the two
    // centres.
    const auto mover = world->createBody(circle({-0.6F, -0.6F}, 0.5F));
    mover->velocity = {1.0F, 1.0F};
    world->step(STEP);
    EXPECT_NEAR(mover->position.length(), 1.0005F, 1e-5F);
    ASSERT_EQ(mover->contacts.size(), 1U);
    EXPECT_NEAR(mover->contacts[0].normal.x, -std::sqrt(0.5F), 1e-6F);
    EXPECT_EQ(mover->velocity, Vector2(0.0F, 0.0F)); // both axes blocked by a diagonal normal
    EXPECT_EQ(still->position, Vector2(0.0F, 0.0F));
}

TEST_F(PhysicsTest, BoxIntoCircleGoesBackAndKeepsItsVelocity)
{
    const auto ball = world->createBody(circle({0.0F, 0.0F}, 0.5F, BODY_STATIC));
    // The box's right edge at -0.45 is already past the circle's left edge at -0.5. The step is
    // undone rather than separated: the velocity survives, and each side records a contact with
    // zero normal and zero speed.
    const auto mover = world->createBody(box({-0.95F, 0.0F}, 1.0F, 1.0F));
    mover->velocity = {1.2F, 0.0F};
    world->step(STEP);
    EXPECT_EQ(mover->position, Vector2(-0.95F, 0.0F));
    EXPECT_EQ(mover->velocity, Vector2(1.2F, 0.0F));
    ASSERT_EQ(mover->contacts.size(), 1U);
    ASSERT_EQ(ball->contacts.size(), 1U);
    EXPECT_EQ(mover->contacts[0].normal, Vector2(0.0F, 0.0F));
    EXPECT_EQ(mover->contacts[0].contactSpeed, 0.0F);
    EXPECT_EQ(ball->contacts[0].normal, Vector2(0.0F, 0.0F));
    EXPECT_EQ(ball->contacts[0].contactSpeed, 0.0F);
}

TEST_F(PhysicsTest, PlayerHittingAnObjectFromBelowGetsOneRecordEachOverSixSubSteps)
{
    auto playerDefinition = box({0.0F, 0.0F}, 0.3F, 0.3F);
    playerDefinition.density = 10.0F;
    const auto player = world->createBody(playerDefinition);
    // The two boxes start touching, the player's top meeting the object's bottom at 0.15. Density
    // 10 gives the player a mass of 0.3 × 0.3 × 10 = 0.9, the same value as its recorded contact
    // speed at velocity 1.
    const auto object = world->createBody(box({0.0F, 0.3F}, 0.3F, 0.3F, BODY_STATIC));
    player->velocity = {0.0F, 1.0F};
    world->step(STEP);

    ASSERT_EQ(player->contacts.size(), 1U);
    // The player's record names itself as body and the object as other, with a downward normal.
    // The object gets the mirrored record, with an upward normal and zero speed, and neither body
    // gets a second record in the step.
    EXPECT_EQ(player->contacts[0].body, player);
    EXPECT_EQ(player->contacts[0].other, object);
    EXPECT_EQ(player->contacts[0].normal, Vector2(0.0F, -1.0F));
    EXPECT_FLOAT_EQ(player->contacts[0].contactSpeed, 0.9F);
    ASSERT_EQ(object->contacts.size(), 1U);
    EXPECT_EQ(object->contacts[0].other, player);
    EXPECT_EQ(object->contacts[0].normal, Vector2(0.0F, 1.0F));
    EXPECT_EQ(object->contacts[0].contactSpeed, 0.0F);
}

TEST_F(PhysicsTest, MasksFilterBothWays)
{
    // A pair collides only if each body's mask includes the other's category. Here 4 & 2 is 0, so
    // the runner passes through even though 1 & 1 would let the other accept it, and it reaches -1
    // + 6 / 60 = -0.9.
    auto runnerDefinition = box({-1.0F, 0.0F}, 1.0F, 1.0F);
    runnerDefinition.category = 1;
    runnerDefinition.mask = 4; // lacks the other's category
    auto otherDefinition = box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC);
    otherDefinition.category = 2;
    otherDefinition.mask = 1; // would accept the runner
    const auto runner = world->createBody(runnerDefinition);
    const auto other = world->createBody(otherDefinition);
    runner->velocity = {6.0F, 0.0F};
    world->step(STEP);
    EXPECT_TRUE(runner->contacts.empty());
    EXPECT_TRUE(other->contacts.empty());
    EXPECT_FLOAT_EQ(runner->position.x, -0.9F);
}

TEST_F(PhysicsTest, InactiveBodiesAreNeitherSteppedNorFound)
{
    // An inactive static body is not found as an obstacle, and an inactive moving body is not
    // moved despite having a velocity.
    const auto hidden = world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC));
    hidden->active = false;
    const auto runner = world->createBody(box({-1.0F, 0.0F}, 1.0F, 1.0F));
    runner->velocity = {6.0F, 0.0F};
    const auto sleeper = world->createBody(box({5.0F, 0.0F}, 1.0F, 1.0F));
    sleeper->velocity = {6.0F, 0.0F};
    sleeper->active = false;
    world->step(STEP);
    EXPECT_TRUE(runner->contacts.empty());
    EXPECT_TRUE(hidden->contacts.empty());
    EXPECT_FLOAT_EQ(runner->position.x, -0.9F);
    EXPECT_EQ(sleeper->position, Vector2(5.0F, 0.0F));
}

TEST_F(PhysicsTest, OverlappingSensorsBothRecordAndNobodyMoves)
{
    // The two sensors overlap by half a box; each records the other, yet neither is pushed out.
    auto movingSensor = box({0.0F, 0.0F}, 1.0F, 1.0F);
    movingSensor.sensor = true;
    auto staticSensor = box({0.5F, 0.0F}, 1.0F, 1.0F, BODY_STATIC);
    staticSensor.sensor = true;
    const auto a = world->createBody(movingSensor); // at rest, but stepped because it is a sensor
    const auto b = world->createBody(staticSensor);
    world->step(STEP);
    EXPECT_EQ(a->contacts.size(), 1U);
    EXPECT_EQ(b->contacts.size(), 1U);
    EXPECT_EQ(a->position, Vector2(0.0F, 0.0F));
    EXPECT_EQ(b->position, Vector2(0.5F, 0.0F));
}

TEST_F(PhysicsTest, BodyAtRestStaysForOneStepThenGetsGravity)
{
    // On its first step a body at rest only gains velocity, -24 / 60 = -0.4, without moving; the
    // second step moves it by that velocity.
    world = std::make_shared<Physics>(Vector2(0.0F, -24.0F), GAME_BOUNDS);
    const auto body = world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F));
    world->step(STEP);
    EXPECT_EQ(body->position, Vector2(0.0F, 0.0F));
    EXPECT_FLOAT_EQ(body->velocity.y, -24.0F * STEP);
    world->step(STEP);
    EXPECT_LT(body->position.y, 0.0F);
}

TEST_F(PhysicsTest, WallFrictionWeakensGravity)
{
    struct Case
    {
        float friction; // of both bodies, so also the combined one
        float expectedSpeed;
    };
    // Each step adds -0.4 × (1 - friction) to the falling speed against the wall: -0.4 at friction
    // 0, -0.2 at 0.5 and nothing at 1. Friction 2 gives the same as 1, so gravity never turns into
    // an upward push.
    for (const Case& testCase : {Case{0.0F, -1.0F - 24.0F * STEP}, Case{0.5F, -1.0F - 12.0F * STEP},
                                 Case{1.0F, -1.0F}, Case{2.0F, -1.0F}})
    {
        world = std::make_shared<Physics>(Vector2(0.0F, -24.0F), GAME_BOUNDS);
        auto wallDefinition = box({0.0F, 0.0F}, 0.2F, 2.0F, BODY_STATIC);
        wallDefinition.friction = testCase.friction;
        // The faller's left edge (0.25 - 0.15 = 0.1) meets the wall's right edge at 0.1, and its x
        // velocity presses into the wall, so the wall contact that applies friction exists.
        auto fallerDefinition = box({0.25F, 0.0F}, 0.3F, 0.3F);
        fallerDefinition.friction = testCase.friction;
        world->createBody(wallDefinition);
        const auto faller = world->createBody(fallerDefinition);
        faller->velocity = {-0.1F, -1.0F}; // pressing against the wall
        world->step(STEP);
        ASSERT_EQ(faller->contacts.size(), 1U);
        EXPECT_EQ(faller->velocity.x, 0.0F);
        EXPECT_FLOAT_EQ(faller->velocity.y, testCase.expectedSpeed) << "friction " << testCase.friction;
    }
}

TEST_F(PhysicsTest, StopAllClearsVelocitiesAndContacts)
{
    world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC));
    const auto mover = world->createBody(box({-1.0F, 0.0F}, 1.0F, 1.0F));
    mover->velocity = {0.6F, 0.3F};
    world->step(STEP);
    ASSERT_FALSE(mover->contacts.empty());
    // stopAll clears the velocity and contacts of every body; with no gravity, the next step then
    // leaves the mover exactly in place.
    world->stopAll();
    for (const auto& body : world->getBodies())
    {
        EXPECT_TRUE(body->contacts.empty());
        EXPECT_EQ(body->velocity, Vector2(0.0F, 0.0F));
    }
    const Vector2 before = mover->position;
    world->step(STEP);
    EXPECT_EQ(mover->position, before);
}

TEST_F(PhysicsTest, RemovedBodyIsFoundByNoLaterSearch)
{
    const auto target = world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC));
    const auto mover = world->createBody(box({-1.0F, 0.0F}, 1.0F, 1.0F));
    mover->velocity = {0.6F, 0.0F};
    world->step(STEP);
    ASSERT_EQ(mover->contacts.size(), 1U);

    // Removal takes the body out of the world's list and out of every grid space, while the test's
    // own shared pointer keeps the object alive.
    world->removeBody(target);
    EXPECT_EQ(world->getBodies().size(), 1U);
    EXPECT_FALSE(inAnySpace(*world, target));
    // The owner may still move its body by hand: it must not come back into the grid.
    target->position = {3.0F, 3.0F};
    target->updateCell();
    EXPECT_FALSE(inAnySpace(*world, target));

    // The mover is put back next to where the target was; with the target gone, the step records
    // nothing on either side.
    mover->position = {-1.0F, 0.0F};
    mover->updateCell();
    mover->velocity = {0.6F, 0.0F};
    world->step(STEP);
    EXPECT_TRUE(mover->contacts.empty());
    EXPECT_TRUE(target->contacts.empty());

    world->removeBody(target); // a second removal is ignored
    world->removeBody(nullptr);
    EXPECT_EQ(world->getBodies().size(), 1U);
}

TEST_F(PhysicsTest, WorldFreesItsBodiesDespiteContacts)
{
    std::weak_ptr<Body> first;
    std::weak_ptr<Body> second;
    {
        auto ownWorld = std::make_shared<Physics>(Vector2(0.0F, -24.0F), GAME_BOUNDS);
        // The contacts point back at both bodies. Both weak pointers expiring once the world and
        // the local pointer leave scope shows that those records do not keep the bodies alive.
        first = ownWorld->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F, BODY_STATIC));
        const auto mover = ownWorld->createBody(box({-1.0F, 0.0F}, 1.0F, 1.0F));
        mover->velocity = {0.6F, 0.0F};
        second = mover;
        ownWorld->step(STEP);
        ASSERT_FALSE(mover->contacts.empty());
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

TEST_F(PhysicsTest, StepWithoutTimeChangesNothing)
{
    const auto body = world->createBody(box({0.0F, 0.0F}, 1.0F, 1.0F));
    body->velocity = {1.0F, 0.0F};
    // A zero or negative time step must leave position and velocity untouched, rather than moving
    // the body backwards.
    world->step(0.0F);
    world->step(-1.0F);
    EXPECT_EQ(body->position, Vector2(0.0F, 0.0F));
    EXPECT_EQ(body->velocity, Vector2(1.0F, 0.0F));
}
