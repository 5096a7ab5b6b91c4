/*
 * Builds levels from JSON and checks what the level keeps from them: the spawn point and bounds,
 * the order of check points and entities, which class and body each object definition gets, how
 * placement keys land on the node, how missing definitions and bad labels are logged, item counts,
 * id connections and sign labels. Each test writes a level text, through the fixture's `LevelText`
 * and `build` or raw through `buildText`. It loads that text with `world->loadLevel` and then
 * looks only at `world->level`. Most cases read the log by capturing stderr around the build.
 */
#include "EntityFixture.h"

#include "entities/Arrow.h"
#include "entities/Bat.h"
#include "entities/BouncePad.h"
#include "entities/CheckPoint.h"
#include "entities/Direction.h"
#include "entities/Enemy.h"
#include "entities/Eyes.h"
#include "entities/FinishPoint.h"
#include "entities/Item.h"
#include "entities/Level.h"
#include "entities/Lever.h"
#include "entities/Portal.h"
#include "entities/StopSign.h"
#include "level/LevelFile.h"
#include "tessel/gui/Label.h"

#include <typeinfo>

using namespace entities_test;
using Grimvale::Entity;

namespace
{
// An element with `extra` (", key: value, ...") put first: the reader takes the first of duplicate keys.
std::string withKeys(const std::string& element, const std::string& extra)
{
    // `extra` must begin with ", " and `element` with "{": substr(2) drops the comma and space,
    // and substr(1) drops the element's own brace. For example `{"a": 1}` with `, "label": "x"`
    // gives `{"label": "x", "a": 1}`. An empty `extra` returns the element unchanged.
    return extra.empty() ? element : "{" + extra.substr(2) + ", " + element.substr(1);
}

// Adds a way to load hand-written text that need not follow the `LevelText` layout, such as broken
// JSON.
class LevelTest : public EntityFixture
{
protected:
    // The text is written unchanged to text.lvl in the fixture's temp folder. The result is
    // `loadLevel`'s, which the last test shows is false only for a file that is missing, not for
    // one that fails to parse.
    bool buildText(const std::string& json) { return world->loadLevel(temp.writeFile("text.lvl", json)); }
};

TEST_F(LevelTest, TheLastSpawnPointWinsAndKeepsAnEarlierDirection)
{
    // The second spawn point has no flipX, yet the direction stays the left one set by the first.
    // The right bound is not in the file and reads back as 0. Spawn, finish and way points add
    // nothing to the entity list.
    ASSERT_TRUE(buildText(R"({"spawnPoints": [{"positionX": 1, "positionY": 2, "flipX": true},
                                             {"positionX": 30, "positionY": 40}],
                            "finishPoints": [], "wayPoints": [{"order": 1, "positionX": 5, "positionY": 6}],
                            "objects": [], "leftBound": -10, "topBound": 900})"));
    EXPECT_EQ(tessel::Vector2(30.0F, 40.0F), world->level->getSpawnPosition());
    EXPECT_EQ(Grimvale::DIRECTION_LEFT, world->level->getSpawnDirection());
    EXPECT_EQ(-10.0F, world->level->getBounds().left);
    EXPECT_EQ(900.0F, world->level->getBounds().top);
    EXPECT_EQ(0.0F, world->level->getBounds().right);
    ASSERT_EQ(1U, world->level->getWayPoints().size());
    EXPECT_TRUE(world->level->getEntities().empty());
}

TEST_F(LevelTest, CheckPointsAreSortedByOrderWhileEntitiesKeepFileOrder)
{
    // The check points are written out of order (3, 1, 2) so that sorting by order can be told
    // apart from the file order.
    LevelText level;
    level.checkPoints = R"({"id": 13, "order": 3, "positionX": 300, "positionY": 0},
                           {"id": 11, "order": 1, "flipX": true, "positionX": 100, "positionY": 0},
                           {"id": 12, "order": 2, "positionX": 200, "positionY": 0})";
    level.finishPoints = R"({"id": 10, "positionX": 900, "positionY": 0})";
    ASSERT_TRUE(build(level));
    const auto& checkPoints = world->level->getCheckPoints();
    ASSERT_EQ(3U, checkPoints.size());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i + 1, checkPoints[static_cast<size_t>(i)]->getOrder());
    // After sorting, index 0 is id 11, the only one with flipX, so it faces left.
    EXPECT_EQ(Grimvale::DIRECTION_LEFT, checkPoints[0]->getDirection());
    EXPECT_EQ(Grimvale::DIRECTION_RIGHT, checkPoints[1]->getDirection()) << "no flipX faces right";

    std::vector<uint32_t> ids;
    for (const auto& entity : world->level->getEntities())
        ids.push_back(entity->getId());
    // Finish point 10 comes first even though it is written after the check points in the text.
    // The check points follow in file order 13, 11, 12, not in their sorted order.
    EXPECT_EQ((std::vector<uint32_t>{10, 13, 11, 12}), ids) << "finish points first, then file order";
    EXPECT_EQ(tessel::Vector2(300.0F, 0.0F), world->level->getEntities()[1]->getPosition());
}

TEST_F(LevelTest, TheObjectTypeChoosesTheClass)
{
    struct Case
    {
        int definition;
        const std::type_info& built;
        bool body;
    };
    // Each case pairs an object definition id with the class the level must build and whether it
    // gets a physics body. Definitions 30 and 60 both become a plain `Object`, one with a body and
    // one without.
    const Case cases[] = {
        {40, typeid(Grimvale::Arrow), true},    {41, typeid(Grimvale::BouncePad), true},
        {42, typeid(Grimvale::Eyes), false},    {45, typeid(Grimvale::Portal), true},
        {47, typeid(Grimvale::StopSign), true}, {48, typeid(Grimvale::Item), true},
        {50, typeid(Grimvale::Bat), false},     {51, typeid(Grimvale::Lever), true},
        {30, typeid(Grimvale::Object), true},   {60, typeid(Grimvale::Object), false},
    };
    std::string objects;
    for (const Case& c : cases)
        objects += (objects.empty() ? "" : ", ") + object(c.definition, 0.0F, 0.0F);
    LevelText level;
    // A last plain object with physicsEnabled false is added after the cases. It sits at the back
    // of the list because there are no finish points or enemies to come before it.
    level.objects = objects + ", " + object(1, 0.0F, 0.0F, R"(, "physicsEnabled": false)");
    ASSERT_TRUE(build(level));
    const auto& entities = world->level->getEntities();
    ASSERT_EQ(std::size(cases) + 1, entities.size());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].definition);
        const Entity& entity = *entities[i];
        // `typeid` on a reference to a polymorphic type gives the dynamic class, so this tells an
        // `Arrow` from a plain `Object`.
        EXPECT_EQ(cases[i].built, typeid(entity));
        // The downcast assumes every built entity here is an `Object`, which the typeid check just
        // above backs up case by case.
        EXPECT_EQ(cases[i].body, static_cast<bool>(static_cast<const Grimvale::Object&>(entity).getBody()));
    }
    EXPECT_FALSE(std::static_pointer_cast<Grimvale::Object>(entities.back())->getBody())
        << "a plain object with physics off gets no body";
}

TEST_F(LevelTest, PlacementTakesDegreesScaleFlipsDepthAndZOrder)
{
    LevelText level;
    level.objects =
        R"({"objectDefinitionId": 1, "positionX": 50, "positionY": 60, "rotation": 90, "scaleX": 2,
                        "scaleY": 0.5, "flipX": true, "flipY": false, "zOrder": 7, "depth": 25})";
    level.enemies = enemy(2, 0.0F, 500.0F, true);
    ASSERT_TRUE(build(level));
    const auto& placed = *world->level->getEntities().back();
    // The file gives degrees; the node holds radians, so 90 becomes about 1.5708.
    EXPECT_EQ(90.0F * 3.1415927F / 180.0F, placed.getRotation());
    // `getScale` returns the scale as placed. The node's own scale carries the flip as a negative
    // x, so flipX with scaleX 2 reads back as -2.
    EXPECT_EQ(tessel::Vector2(2.0F, 0.5F), placed.getScale());
    EXPECT_EQ(tessel::Vector2(-2.0F, 0.5F), placed.Node::getScale());
    EXPECT_EQ(7.0F, placed.getZ());
    EXPECT_EQ(25.0F, placed.getDepth());
    EXPECT_EQ(tessel::Vector2(50.0F, 60.0F), placed.getPosition());
    const auto& body = static_cast<const Grimvale::Object&>(placed).getBody();
    // The body's x is the node's 50 divided by 400, so physics positions are the level's
    // coordinates scaled down by 400.
    EXPECT_NEAR(50.0F / 400.0F, body->position.x, 1e-6F);

    const auto walker = world->level->getEnemies().front();
    EXPECT_EQ(Grimvale::DIRECTION_LEFT, walker->getDirection()) << "placed flipped, walks left";
}

// Element numbers in the log count from zero within their own array: 999 is element 1 of "objects"
// and 77 is element 0 of "enemies".
TEST_F(LevelTest, AMissingDefinitionIsLoggedAndSkipped)
{
    LevelText level;
    level.objects = object(1, 0.0F, 0.0F) + ", " + object(999, 0.0F, 0.0F) + ", " + object(2, 0.0F, 0.0F);
    level.enemies = enemy(77, 0.0F, 0.0F) + ", " + enemy(1, 0.0F, 300.0F);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(build(level));
    const std::string log = testing::internal::GetCapturedStderr();
    // The line names the level, the element and what kind of definition is missing.
    EXPECT_NE(
        std::string::npos,
        log.find("test.lvl, \"objects\" element 1: object definition 999 does not exist; object left out"))
        << log;
    EXPECT_NE(std::string::npos,
              log.find("test.lvl, \"enemies\" element 0: enemy definition 77 does not exist; enemy left out"))
        << log;
    // Two objects and one enemy survive, which shows that enemies are counted among the entities
    // too.
    EXPECT_EQ(3U, world->level->getEntities().size());
    EXPECT_EQ(1U, world->level->getEnemies().size());
}

TEST_F(LevelTest, ItemsAreCountedAsBuiltAndStraightFromTheFile)
{
    // An item (48), a plain object, an item of a missing definition, a second item.
    LevelText level;
    level.objects = object(48, 0.0F, 200.0F) + ", " + object(1, 0.0F, 0.0F) + ", " +
                    object(999, 80.0F, 0.0F) + ", " + object(48, 400.0F, 200.0F);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(build(level));
    testing::internal::GetCapturedStderr();
    // The missing definition 999 is left out of both counts. `countItems` works from the file data
    // and the definitions alone, without building anything, so the two paths must agree.
    EXPECT_EQ(world->level->getItemCount(), 2U);
    EXPECT_EQ(Grimvale::Level::countItems(Grimvale::LevelFile::read(world->level->getFileName()),
                                          world->level->getDefinitions()),
              2U);

    // The shipped levels: as many counted in the file as built.
    const struct
    {
        const char* file;
        std::size_t items;
    } shipped[] = {{"001.lvl", 9}, {"002.lvl", 6}, {"003.lvl", 14}, {"004.lvl", 1},
                   {"005.lvl", 6}, {"006.lvl", 5}, {"007.lvl", 10}};
    for (const auto& c : shipped)
    {
        SCOPED_TRACE(c.file);
        // A fresh world for each shipped level. Bare file names are resolved by `loadLevel`
        // itself.
        world = testing_support::TestWorld::create();
        ASSERT_TRUE(world->loadLevel(c.file));
        EXPECT_EQ(world->level->getItemCount(), c.items);
        EXPECT_EQ(
            Grimvale::Level::countItems(Grimvale::LevelFile::read(c.file), world->level->getDefinitions()),
            c.items);
    }
}

TEST_F(LevelTest, ConnectionsGoToTheFirstEntityOfAnId)
{
    LevelText level;
    level.finishPoints = R"({"id": 5, "positionX": 900, "positionY": 0})";
    // Two entities share id 5: the finish point, registered before the objects, and a type-59
    // object.
    level.objects = object(59, 0.0F, 0.0F, R"(, "id": 5)") + ", " +
                    object(51, 100.0F, 0.0F, R"(, "id": 6, "connectedEntityId": 5)") + ", " +
                    object(51, 200.0F, 0.0F, R"(, "id": 7, "connectedEntityId": 6)") + ", " +
                    object(51, 300.0F, 0.0F, R"(, "id": 8, "connectedEntityId": 404)");
    ASSERT_TRUE(build(level));
    const auto& entities = world->level->getEntities();
    ASSERT_EQ(5U, entities.size());
    // The entities are [0] the finish point with id 5, [1] the object with id 5, and [2]–[4] the
    // levers with ids 6, 7 and 8. Lever 6 therefore resolves to index 0.
    EXPECT_EQ(entities[0], entities[2]->getConnectedEntity()) << "the finish point was registered first";
    EXPECT_EQ(entities[2], entities[3]->getConnectedEntity());
    // A connectedEntityId that matches no entity leaves the connection empty instead of failing
    // the build.
    EXPECT_FALSE(entities[4]->getConnectedEntity());
}

TEST_F(LevelTest, ALabelledObjectShowsItsTextOverItselfUprightAndAtOneSize)
{
    struct Case
    {
        const char* name;
        std::string extra; // keys added to a sign at (400, 300)
        std::vector<std::string> lines;
        bool flipped;
        bool fitsAtFullSize = true;
    };
    // The "\n" in the raw string is a JSON escape, which the reader turns into a real newline. The
    // label is split into lines there. The two-line case is also the one expected not to fit at
    // full size.
    const Case cases[] = {
        {"one line", R"(, "label": "Tap to hop", "physicsEnabled": false)", {"Tap to hop"}, false},
        {"two lines",
         R"(, "label": "Friends: hold a key\nof your own to join")",
         {"Friends: hold a key", "of your own to join"},
         false,
         false},
        {"flipped and stretched",
         R"(, "label": "Tap twice to turn", "flipX": true, "scaleX": 2)",
         {"Tap twice to turn"},
         true},
        {"no label", "", {}, false},
        {"a label that is no string", R"(, "label": 12)", {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LevelText level;
        // Because `withKeys` puts the case's keys first, a case's flipX or scaleX overrides the
        // value `object()` writes for the same key.
        level.objects = withKeys(object(49, 400.0F, 300.0F), c.extra);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(build(level));
        const std::string log = testing::internal::GetCapturedStderr();
        const auto& entities = world->level->getEntities();
        ASSERT_EQ(1U, entities.size());
        const auto sign = std::dynamic_pointer_cast<Grimvale::Object>(entities.front());
        ASSERT_TRUE(sign);
        EXPECT_EQ(c.flipped, sign->isFlippedX());
        const auto& lines = sign->getLabelLines();
        ASSERT_EQ(c.lines.size(), lines.size());
        // Only this case expects a log line; the others still capture stderr, so any stray output
        // goes unchecked.
        if (std::string(c.name) == "a label that is no string")
        {
            EXPECT_NE(std::string::npos,
                      log.find("test.lvl, \"objects\" element 0: \"label\" is not a string"));
        }
        // With no lines, `getLabel` must be empty too, and there is no position to check.
        if (lines.empty())
        {
            EXPECT_TRUE(sign->getLabel().empty());
            continue;
        }
        float lineHeight = 0.0F;
        for (std::size_t i = 0; i < lines.size(); ++i)
        {
            const auto& line = *lines[i];
            EXPECT_EQ(c.lines[i], line.getText());
            EXPECT_TRUE(sign->hasChild(lines[i]));
            EXPECT_FALSE(line.isLayerSorted()) << "drawn with the sign, not sorted apart from it";
            ASSERT_TRUE(line.getMeshBuffer()) << "the game font has every glyph";
            EXPECT_EQ("font.fnt", std::string(Grimvale::Object::LABEL_FONT));
            lineHeight = static_cast<float>(line.getFont().getLineHeight());
            // Where the line ends up in the level: the sign's own scale and flip undone.
            const tessel::Vector2 nodeScale = sign->Node::getScale();
            // Each line's scale cancels the sign's own. For the flipped, stretched sign the node x
            // scale is -2, so the line's x scale must be -labelScale/2 for the product to come out
            // to labelScale.
            EXPECT_FLOAT_EQ(sign->getLabelScale(), nodeScale.x * line.getScale().x)
                << "reads left to right at the same size";
            EXPECT_FLOAT_EQ(sign->getLabelScale(), nodeScale.y * line.getScale().y);
            EXPECT_FLOAT_EQ(0.0F, line.getPosition().x);
        }
        // The lines sit centred on the board, LABEL_RISE above the sign's centre, one line apart.
        const tessel::Vector2 nodeScale = sign->Node::getScale();
        // Line positions are local to the sign, so they are multiplied by the sign's node y scale
        // to get their offset in the level.
        const float first = lines.front()->getPosition().y * nodeScale.y;
        const float last = lines.back()->getPosition().y * nodeScale.y;
        EXPECT_NEAR(Grimvale::Object::LABEL_RISE, (first + last) / 2.0F, 1e-3F);
        // The gap from first to last line is one scaled line height per step. With one line it is
        // 0, and first equals last equals LABEL_RISE.
        EXPECT_NEAR(lineHeight * sign->getLabelScale() * static_cast<float>(lines.size() - 1), first - last,
                    1e-3F);
        EXPECT_GT(lineHeight, 30.0F) << "the game's 44 px font";
        // A text that fits the board keeps the label's size; a larger one is drawn smaller to fit.
        if (c.fitsAtFullSize)
            EXPECT_FLOAT_EQ(Grimvale::Object::LABEL_SCALE, sign->getLabelScale());
        else
            EXPECT_LT(sign->getLabelScale(), Grimvale::Object::LABEL_SCALE);
    }
}

TEST_F(LevelTest, ALabelSurvivesAResetAndFollowsALaterFlip)
{
    LevelText level;
    level.objects =
        withKeys(object(49, 400.0F, 300.0F), R"(, "label": "Hold to jump higher", "flipX": true)");
    ASSERT_TRUE(build(level));
    const auto sign = std::dynamic_pointer_cast<Grimvale::Object>(world->level->getEntities().front());
    ASSERT_TRUE(sign);
    ASSERT_EQ(1U, sign->getLabelLines().size());
    // `kept` holds the line node so the last check can show that it was taken out of the sign, not
    // just hidden.
    const auto kept = sign->getLabelLines().front();
    const auto& line = *kept;
    sign->setFlippedX(false);
    EXPECT_FLOAT_EQ(sign->getLabelScale(), sign->Node::getScale().x * line.getScale().x);
    // `reset` restores the flipX from the file, undoing the `setFlippedX(false)` above. The same
    // line object must then cancel the sign's scale again.
    sign->reset();
    EXPECT_TRUE(sign->isFlippedX());
    EXPECT_FLOAT_EQ(sign->getLabelScale(), sign->Node::getScale().x * line.getScale().x);
    EXPECT_EQ("Hold to jump higher", line.getText());
    sign->setLabel("");
    EXPECT_TRUE(sign->getLabelLines().empty());
    EXPECT_FALSE(sign->hasChild(kept)) << "an empty label takes the text away";
}

TEST_F(LevelTest, AMissingFileMakesNoLevelAndAFileThatIsNotJsonAnEmptyOne)
{
    EXPECT_FALSE(world->loadLevel(temp.path() + "/missing.lvl"));
    // Text that is not JSON still yields a level, so the call returns true, but that level has no
    // entities and no child nodes.
    ASSERT_TRUE(buildText("{ this is not JSON"));
    EXPECT_TRUE(world->level->getEntities().empty());
    EXPECT_TRUE(world->level->getChildren().empty());
}
} // namespace
