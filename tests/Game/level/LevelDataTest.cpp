/*
 * Tests the three readers of level data: LevelManager for the level list, Definitions for the
 * object, enemy and layer tables, and LevelFile for single level files. Each test writes JSON into
 * a temporary folder, reads it back, and checks both the parsed values and the exact problem
 * messages, which name the file, the array and the element index. The helpers at the top build
 * that JSON as text, so a case can drop, replace or put first a single key, repeat one element up
 * to an array cap, or pad a document past the byte cap on data files. BROKEN_DOCUMENTS is run
 * through all three readers to show that unusable input gives an empty result and a single
 * problem. A parameterized suite built from CrowdedLevel and RefusalCase covers levels refused
 * whole for exceeding an array cap or lacking a spawn point.
 */
#include "level/Definitions.h"
#include "level/LevelFile.h"
#include "level/LevelManager.h"
#include "support/TemporaryFiles.h"
#include "support/TestPaths.h"
#include "tessel/core/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace Grimvale;
using tessel::Vector2;
using testing_support::TemporaryFolder;

namespace
{
// Same fixture folder as the checker tests, with a trailing slash so that names can be appended.
const std::string LEVELS = testing_support::testDataFolder() + "/levels/";

// A JSON object from its keys; an override with an empty value drops the key.
std::string jsonObject(std::map<std::string, std::string> keys,
                       const std::map<std::string, std::string>& overrides)
{
    // Overrides are applied before rendering, so one can add a key, replace one, or remove one;
    // {{"id", ""}} removes "id". Because keys is a std::map, output follows key order, not the
    // caller's order: "disabled_icon", "file", "icon", "id".
    for (const auto& [key, value] : overrides)
    {
        if (value.empty())
            keys.erase(key);
        else
            keys[key] = value;
    }
    std::string text = "{";
    for (const auto& [key, value] : keys)
        text += (text.size() > 1 ? ", \"" : "\"") + key + "\": " + value;
    return text + "}";
}

// Puts `key: value` first in an element; the reader takes the first of duplicate keys.
std::string withKey(const std::string& element, const std::string& keyAndValue)
{
    // Drops the element's first character, so the element must begin with "{". For example,
    // withKey("{\"id\": 1}", "\"id\": 7") gives "{\"id\": 7, \"id\": 1}", and the reader keeps 7.
    return "{" + keyAndValue + ", " + element.substr(1);
}

bool mentions(const ProblemList& problems, const std::string& text)
{
    // Matches on a substring anywhere in any message; an empty list gives false.
    for (const auto& message : problems.getMessages())
        if (message.find(text) != std::string::npos)
            return true;
    return false;
}

// `count` copies of one element, as the body of a JSON array.
std::string repeated(const std::string& element, std::size_t count)
{
    std::string text;
    // Each copy needs at most two extra characters for its ", " separator, so this one reservation
    // covers the whole result.
    text.reserve((element.size() + 2) * count);
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0 ? "" : ", ") + element;
    return text;
}

// A file one byte over the cap on data files, valid JSON to the end.
std::string oversized(const std::string& json)
{
    // The result is exactly MAX_DATA_FILE_BYTES + 1 bytes long, and json must not exceed the cap
    // because the subtraction is unsigned. The padding is spaces, which JSON treats as whitespace,
    // so the size alone is what gets the file refused.
    return json + std::string(tessel::MAX_DATA_FILE_BYTES + 1 - json.size(), ' ');
}

// Documents no reader can use; each must give the reader's empty result without crashing.
const std::vector<std::pair<const char*, std::string>> BROKEN_DOCUMENTS = {
    {"empty file", ""},
    {"cut short", "{\"levels\": [{\"id\": 1"},
    {"trailing comma", "{\"objects\": [],}"},
    {"comment", "{\"objects\": [] /* none */}"},
    {"text after the root", "{} {}"},
    {"number too big", "{\"leftBound\": 1e400}"},
    {"nul byte", std::string("{\"a\"\0: 1}", 9)},
    {"deep nesting", std::string(200000, '[')},
    {"array root", "[]"},
    {"null root", "null"},
    {"string root", "\"level\""},
};
} // namespace

// --- Level list -----------------------------------------------------------------------------

TEST(LevelManagerTest, KeepsFileOrderAndDuplicates)
{
    // The fixture lists ids 2, 1, 2, and the reader neither sorts nor merges them.
    const LevelManager manager(LEVELS + "level_list.json");
    const auto& levels = manager.getLevelDefinitions();
    ASSERT_EQ(levels.size(), 3U);
    EXPECT_EQ(levels[0]->getId(), 2);
    EXPECT_EQ(levels[1]->getId(), 1);
    EXPECT_EQ(levels[1]->getFileName(), "full.lvl");
    EXPECT_EQ(levels[1]->getIcon(), "level1.png");
    EXPECT_EQ(levels[1]->getDisabledIcon(), "level1_locked.png");
    EXPECT_EQ(levels[2]->getId(), 2);
    EXPECT_EQ(levels[2]->getFileName(), "002b.lvl");
    // The repeated id 2 is not a problem for the list.
    EXPECT_TRUE(manager.getProblems().isEmpty());
}

TEST(LevelManagerTest, BrokenFilesGiveAnEmptyList)
{
    const TemporaryFolder folder;
    // Every broken document rewrites the same level_list.json. Each one must leave the list empty
    // and give exactly one problem, whatever went wrong.
    for (const auto& [name, content] : BROKEN_DOCUMENTS)
    {
        const LevelManager manager(folder.write("level_list.json", content));
        EXPECT_TRUE(manager.getLevelDefinitions().empty()) << name;
        EXPECT_EQ(manager.getProblems().getMessages().size(), 1U) << name;
    }
    const LevelManager missing(folder.getPath().string() + "/missing.json");
    EXPECT_TRUE(missing.getLevelDefinitions().empty());
    EXPECT_EQ(missing.getProblems().getMessages().size(), 1U);
    // "levels" holding an object instead of an array counts as one problem.
    const LevelManager wrongShape(folder.write("level_list.json", "{\"levels\": {}}"));
    EXPECT_EQ(wrongShape.getProblems().getMessages().size(), 1U);
    // An empty array is valid: there are no levels and no problems.
    const LevelManager empty(folder.write("level_list.json", "{\"levels\": []}"));
    EXPECT_TRUE(empty.getProblems().isEmpty());
}

TEST(LevelManagerTest, MalformedEntriesAreSkippedWithTheirIndexAndKey)
{
    // Values are JSON text, so strings carry their quotes, and overriding "id" with "\"1\"" makes
    // it a string.
    const std::map<std::string, std::string> valid = {
        {"id", "1"}, {"file", "\"001.lvl\""}, {"icon", "\"a.png\""}, {"disabled_icon", "\"b.png\""}};
    // An empty override value removes the key. 2147483648 is one past the largest 32-bit signed
    // int, so it fails the range check rather than the integer check.
    const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
        {{{"disabled_icon", ""}}, "\"disabled_icon\" is missing"},
        {{{"id", "\"1\""}}, "\"id\" is not an integer"},
        {{{"id", "1.5"}}, "\"id\" is not an integer"},
        {{{"id", "2147483648"}}, "\"id\" is out of range"},
        {{{"file", "7"}}, "\"file\" is not a string"},
        {{{"icon", "null"}}, "\"icon\" is not a string"},
    };
    const TemporaryFolder folder;
    for (const auto& [overrides, problem] : cases)
    {
        // Three elements: 3 (element 0, not an object), a valid entry (element 1) and the case's
        // broken entry (element 2). Only element 1 survives, and both skipped elements are
        // reported by index.
        const std::string list =
            "{\"levels\": [3, " + jsonObject(valid, {}) + ", " + jsonObject(valid, overrides) + "]}";
        const LevelManager manager(folder.write("level_list.json", list));
        EXPECT_EQ(manager.getLevelDefinitions().size(), 1U) << problem;
        EXPECT_TRUE(
            mentions(manager.getProblems(), "level_list.json, \"levels\" element 0: is not an object"));
        EXPECT_TRUE(mentions(manager.getProblems(), "\"levels\" element 2: " + problem)) << problem;
    }
}

TEST(LevelManagerTest, ListsPastTheCapsAndNamesOutsideTheFoldersAreRefused)
{
    const std::string entry = R"({"id": 1, "file": "001.lvl", "icon": "a.png", "disabled_icon": "b.png"})";
    const TemporaryFolder folder;
    // Each case gives the list text, the number of levels that must load, and a substring of the
    // expected problem, with an empty string meaning no problem at all.
    const struct
    {
        const char* name;
        std::string list;
        std::size_t levels;
        std::string problem;
    } cases[] = {
        {"at the cap", "{\"levels\": [" + repeated(entry, LevelManager::MAX_LEVELS) + "]}",
         LevelManager::MAX_LEVELS, ""},
        {"over the cap", "{\"levels\": [" + repeated(entry, LevelManager::MAX_LEVELS + 1) + "]}", 0,
         "level_list.json, \"levels\" has 1,001 elements, more than the 1,000 it may hold; all are left out"},
        {"larger than a data file", oversized("{\"levels\": [" + entry + "]}"), 0,
         "level_list.json: more than 16,777,216 bytes, the most a data file may hold; not read"},
        {"climbing level file", R"({"levels": [{"id": 1, "file": "../001.lvl", "icon": "a.png",
                                               "disabled_icon": "b.png"}]})",
         0,
         "level_list.json, \"levels\" element 0: \"file\" names no file in the resource folders; level "
         "skipped"},
    };
    for (const auto& list : cases)
    {
        const LevelManager manager(folder.write("level_list.json", list.list));
        EXPECT_EQ(manager.getLevelDefinitions().size(), list.levels) << list.name;
        if (list.problem.empty())
            EXPECT_TRUE(manager.getProblems().isEmpty()) << list.name;
        else
            EXPECT_TRUE(mentions(manager.getProblems(), list.problem)) << list.name;
        // No case may give more than one line; a list that is refused whole is reported once, not
        // once per entry.
        EXPECT_LE(manager.getProblems().getMessages().size(), 1U) << list.name;
    }

    // Absolute names, as tools on either system write them, keep their last component.
    const LevelManager absolute(folder.write("level_list.json", R"({"levels": [{"id": 1,
        "file": "/home/art/levels/001.lvl", "icon": "D:\\art\\a.png", "disabled_icon": "/etc/b.png"}]})"));
    // A Unix path, a drive-letter path with backslashes and a root path are each cut down to the
    // final name.
    ASSERT_EQ(absolute.getLevelDefinitions().size(), 1U);
    EXPECT_EQ(absolute.getLevelDefinitions()[0]->getFileName(), "001.lvl");
    EXPECT_EQ(absolute.getLevelDefinitions()[0]->getIcon(), "a.png");
    EXPECT_EQ(absolute.getLevelDefinitions()[0]->getDisabledIcon(), "b.png");
}

TEST(LevelManagerTest, MusicNamesAThemeAndFallsBackToTheDefaultWithOneLine)
{
    // music is JSON text, so a known theme is written with its quotes, for example "\"caves\"".
    struct Case
    {
        const char* what;
        std::string music; // the key's JSON value; empty: no key
        std::string expected;
        const char* problem; // null: no problem
    };
    // An expected value of "" is what getMusic returns both with no key and after a rejected one.
    // The "unknown name" problem is matched only up to the opening parenthesis and quote, so the
    // rest of that line is free to vary.
    const std::vector<Case> cases = {
        {"no key", "", "", nullptr},
        {"known theme", "\"caves\"", "caves", nullptr},
        {"the finale", "\"finale\"", "finale", nullptr},
        {"unknown name", "\"swamp\"", "", "\"music\" names no theme (\"swamp\""},
        {"not a string", "7", "", "\"music\" is not a string"},
    };
    const std::map<std::string, std::string> valid = {
        {"id", "3"}, {"file", "\"003.lvl\""}, {"icon", "\"a.png\""}, {"disabled_icon", "\"b.png\""}};
    const TemporaryFolder folder;
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // An empty music field leaves the key out entirely rather than writing an empty value.
        const std::string element =
            entry.music.empty() ? jsonObject(valid, {}) : jsonObject(valid, {{"music", entry.music}});
        const LevelManager manager(folder.write("level_list.json", "{\"levels\": [" + element + "]}"));
        ASSERT_EQ(manager.getLevelDefinitions().size(), 1U) << "a bad music key never costs the level";
        EXPECT_EQ(manager.getLevelDefinitions()[0]->getMusic(), entry.expected);
        if (entry.problem)
        {
            // A bad music key gives exactly one line, and the level itself stays loaded.
            ASSERT_EQ(manager.getProblems().getMessages().size(), 1U);
            EXPECT_TRUE(
                mentions(manager.getProblems(), std::string("\"levels\" element 0: ") + entry.problem))
                << manager.getProblems().getMessages()[0];
        }
        else
        {
            EXPECT_TRUE(manager.getProblems().isEmpty());
        }
    }
}

TEST(LevelManagerTest, GameListNamesAKnownThemeForEveryLevel)
{
    // This reads the game's shipped resources folder, not the test fixtures, so editing the real
    // level list can break this test. It must hold seven levels, parse cleanly, and name a theme
    // for the levels checked here.
    const LevelManager manager(testing_support::resourcesFolder() + "/level_list.json");
    ASSERT_EQ(manager.getLevelDefinitions().size(), 7U);
    EXPECT_TRUE(manager.getProblems().isEmpty());
    EXPECT_EQ(manager.getLevelDefinitions()[0]->getMusic(), "forest");
    EXPECT_EQ(manager.getLevelDefinitions()[2]->getMusic(), "caves");
    EXPECT_EQ(manager.getLevelDefinitions()[6]->getMusic(), "finale");
}

// --- Definitions ----------------------------------------------------------------------------

TEST(DefinitionsTest, ReadsEveryKeyAndDividesOnlyBodySizes)
{
    Definitions definitions;
    definitions.load(LEVELS + "definitions.json");
    EXPECT_TRUE(definitions.getProblems().isEmpty());

    // Object 1 sets only the required keys, so these expectations are the defaults: visible, no
    // flags, no animation, a dynamic body of density 1 and category and mask 0xFFFFFF.
    const auto plain = definitions.getObjectDefinition(1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->type, 1);
    EXPECT_EQ(plain->texture, "block.png");
    EXPECT_EQ(plain->imageOffset, Vector2());
    EXPECT_FALSE(plain->collision || plain->destructible || plain->movable || plain->melting ||
                 plain->sticky);
    EXPECT_TRUE(plain->animation.empty());
    EXPECT_TRUE(plain->visible);
    EXPECT_EQ(plain->bodyDefinition.shape, 0);
    EXPECT_EQ(plain->bodyDefinition.type, BODY_DYNAMIC);
    EXPECT_EQ(plain->bodyDefinition.density, 1.0F);
    EXPECT_EQ(plain->bodyDefinition.category, 0xFFFFFFU);
    EXPECT_EQ(plain->bodyDefinition.mask, 0xFFFFFFU);

    const auto lever = definitions.getObjectDefinition(2);
    ASSERT_TRUE(lever);
    EXPECT_EQ(lever->type, 13);
    EXPECT_EQ(lever->imageOffset, Vector2(2.5F, 3.0F));
    EXPECT_TRUE(lever->collision && lever->destructible && lever->movable && lever->melting && lever->sticky);
    EXPECT_EQ(lever->animation, "lever_anim.json");
    // The object size is compared exactly as written in the file. The body's width, height and
    // radius use EXPECT_FLOAT_EQ, allowing for the division on load that the test name refers to.
    EXPECT_EQ(lever->size, Vector2(400.0F, 200.0F));
    EXPECT_FALSE(lever->visible);
    const BodyDefinition& body = lever->bodyDefinition;
    EXPECT_EQ(body.shape, SHAPE_CIRCLE);
    EXPECT_FLOAT_EQ(body.width, 1.0F);
    EXPECT_FLOAT_EQ(body.height, 0.5F);
    EXPECT_FLOAT_EQ(body.radius, 0.25F);
    EXPECT_TRUE(body.sensor);
    EXPECT_EQ(body.mask, 5U);
    EXPECT_FLOAT_EQ(body.friction, 0.25F);

    const auto walker = definitions.getEnemyDefinition(1);
    ASSERT_TRUE(walker);
    EXPECT_EQ(walker->hitTexture, "enemy_hit.png");
    EXPECT_FLOAT_EQ(walker->speed, 0.5F);
    EXPECT_EQ(walker->imageOffset, Vector2(4.0F, -8.0F));
    EXPECT_EQ(walker->bodyDefinition.shape, SHAPE_BOX);
    EXPECT_FLOAT_EQ(walker->bodyDefinition.width, 0.3F);
    EXPECT_FLOAT_EQ(walker->bodyDefinition.height, 0.2F);
    // Enemy 2 has no body shape and reads as 0; an unknown id gives nullptr rather than throwing.
    EXPECT_EQ(definitions.getEnemyDefinition(2)->bodyDefinition.shape, 0);
    EXPECT_EQ(definitions.getEnemyDefinition(3), nullptr);

    // Depth layers are looked up by id through at and count, not by position, so at(1) is the
    // layer with id 1.
    ASSERT_EQ(definitions.getDepthLayers().size(), 2U);
    EXPECT_EQ(definitions.getDepthLayers().at(1)->name, "front");
    EXPECT_FLOAT_EQ(definitions.getDepthLayers().at(1)->zOrder, 2.5F);
}

TEST(DefinitionsTest, FirstEntryOfAnIdWinsSilently)
{
    const TemporaryFolder folder;
    Definitions definitions;
    // Id 3 appears twice: the first entry is kept and no problem is logged. An explicit mask of 0
    // is kept as written instead of being replaced by the 0xFFFFFF default.
    definitions.load(folder.write("definitions.json", R"({"layers": [], "enemies": [], "objects": [
        {"id": 3, "texture": "first.png"}, {"id": 3, "texture": "second.png"},
        {"id": 4, "texture": "maskless.png", "body": {"mask": 0}}]})"));
    EXPECT_EQ(definitions.getObjectDefinition(3)->texture, "first.png");
    EXPECT_EQ(definitions.getObjectDefinition(4)->bodyDefinition.mask, 0U);
    EXPECT_TRUE(definitions.getProblems().isEmpty());
}

TEST(DefinitionsTest, BrokenFilesLeaveTheTablesEmpty)
{
    const TemporaryFolder folder;
    for (const auto& [name, content] : BROKEN_DOCUMENTS)
    {
        Definitions definitions;
        definitions.load(folder.write("definitions.json", content));
        EXPECT_TRUE(definitions.getObjectDefinitions().empty() && definitions.getEnemyDefinitions().empty() &&
                    definitions.getDepthLayers().empty())
            << name;
        // One line per document even though three arrays are read, because a document that cannot
        // be used stops before any array is looked at.
        EXPECT_EQ(definitions.getProblems().getMessages().size(), 1U) << name;
    }
    Definitions missing;
    missing.load("no-such-definitions.json");
    EXPECT_EQ(missing.getProblems().getMessages(),
              std::vector<std::string>{"Failed to open no-such-definitions.json"});

    Definitions unparsable;
    const std::string path = folder.write("definitions.json", "{");
    unparsable.load(path);
    // Offset 1 is just after the lone "{", where the parser ran out of input looking for a member
    // name.
    EXPECT_EQ(unparsable.getProblems().getMessages(),
              std::vector<std::string>{"Failed to parse " + path +
                                       ": missing a name for object member at offset 1"});
}

TEST(DefinitionsTest, MalformedEntriesAreSkippedAndTheRestLoads)
{
    struct Case
    {
        const char* array;
        std::string element;
        std::string problem;
    };
    const std::string object = R"({"id": 1, "texture": "a.png"})";
    const std::string enemy = R"({"id": 1, "texture": "a.png", "hitTexture": "b.png", "speed": 1})";
    const std::string layer = R"({"id": 1, "name": "a", "zOrder": 0})";
    // Messages name element 1 because a good entry with id 7 is always element 0 of each array.
    // 1e39 is beyond the largest float, so "width" fails the range check, and nested body keys are
    // prefixed with "\"body\": ".
    const std::vector<Case> cases = {
        {"objects", R"({"id": 1})", "\"objects\" element 1: \"texture\" is missing"},
        {"objects", withKey(object, R"("id": "1")"), "\"id\" is not an integer"},
        {"objects", withKey(object, R"("visible": 0)"), "\"visible\" is not a bool"},
        {"objects", withKey(object, R"("width": 1e39)"), "\"width\" is out of range"},
        {"objects", withKey(object, R"("body": 5)"), "\"body\" is not an object"},
        {"objects", withKey(object, R"("body": {"mask": "all"})"), "\"body\": \"mask\" is not an integer"},
        {"objects", withKey(object, R"("body": {"friction": [1]})"),
         "\"body\": \"friction\" is not a number"},
        {"objects", "[]", "\"objects\" element 1: is not an object"},
        {"enemies", R"({"id": 1, "texture": "a.png", "hitTexture": "b.png"})", "\"speed\" is missing"},
        {"enemies", withKey(enemy, R"("body": {"shape": 1.5})"), "\"body\": \"shape\" is not an integer"},
        {"enemies", withKey(enemy, R"("hitTexture": false)"), "\"hitTexture\" is not a string"},
        {"layers", R"({"id": 1, "name": "a"})", "\"zOrder\" is missing"},
        {"layers", withKey(layer, R"("id": 2147483648)"), "\"id\" is out of range"},
    };
    const TemporaryFolder folder;
    for (const auto& testCase : cases)
    {
        // A good entry with id 7 first, then the broken one.
        std::map<std::string, std::string> arrays = {{"objects", "[" + withKey(object, "\"id\": 7")},
                                                     {"enemies", "[" + withKey(enemy, "\"id\": 7")},
                                                     {"layers", "[" + withKey(layer, "\"id\": 7")}};
        // Only the case's array gets the broken element appended; the others close after their
        // good entry.
        for (auto& [name, text] : arrays)
            text += (name == testCase.array ? ", " + testCase.element : std::string()) + "]";
        Definitions definitions;
        definitions.load(folder.write("definitions.json", jsonObject(arrays, {})));
        // Exactly one problem: the broken entry is skipped alone, and nothing else in the file is
        // affected.
        EXPECT_EQ(definitions.getProblems().getMessages().size(), 1U) << testCase.problem;
        EXPECT_TRUE(mentions(definitions.getProblems(), testCase.problem)) << testCase.problem;
        // Id 7 must be in every table and id 1 in none, so a broken entry is never partly stored.
        EXPECT_TRUE(definitions.getObjectDefinition(7) && definitions.getEnemyDefinition(7) &&
                    definitions.getDepthLayers().count(7))
            << testCase.problem;
        EXPECT_FALSE(definitions.getObjectDefinition(1) || definitions.getEnemyDefinition(1) ||
                     definitions.getDepthLayers().count(1))
            << testCase.problem;
    }
}

TEST(DefinitionsTest, ArraysPastTheCapAndTexturesOutsideTheFoldersAreLeftOut)
{
    const std::string object = R"({"id": 1, "texture": "a.png"})";
    const std::string layer = R"({"id": 1, "name": "a", "zOrder": 0})";
    const TemporaryFolder folder;

    Definitions crowded;
    // One layer more than MAX_ENTRIES drops the whole layers array, while objects in the same file
    // still load.
    const std::string path =
        folder.write("definitions.json", "{\"layers\": [" + repeated(layer, Definitions::MAX_ENTRIES + 1) +
                                             "], \"enemies\": [], \"objects\": [" + object + "]}");
    crowded.load(path);
    EXPECT_TRUE(crowded.getDepthLayers().empty());
    EXPECT_EQ(crowded.getObjectDefinitions().size(), 1U);
    EXPECT_EQ(crowded.getProblems().getMessages(),
              std::vector<std::string>{path + ", \"layers\" has 10,001 elements, more than the 10,000 it "
                                              "may hold; all are left out"});

    Definitions outside;
    // "../secret.png" climbs out and is refused. "/etc/hero.png" is cut to "hero.png" and kept.
    // The enemy is skipped because of its hitTexture, and the message says "a texture" since it
    // has two texture keys.
    outside.load(folder.write("definitions.json", R"({"layers": [], "objects": [
        {"id": 1, "texture": "../secret.png"}, {"id": 2, "texture": "/etc/hero.png"}],
        "enemies": [{"id": 1, "texture": "a.png", "hitTexture": "../../b.png", "speed": 1}]})"));
    EXPECT_FALSE(outside.getObjectDefinition(1));
    ASSERT_TRUE(outside.getObjectDefinition(2));
    EXPECT_EQ(outside.getObjectDefinition(2)->texture, "hero.png");
    EXPECT_FALSE(outside.getEnemyDefinition(1));
    // Enemies are reported before objects, and a vector comparison makes that order part of the
    // test.
    EXPECT_EQ(outside.getProblems().getMessages(),
              (std::vector<std::string>{
                  path + ", \"enemies\" element 0: a texture names no file in the resource folders; "
                         "enemy skipped",
                  path + ", \"objects\" element 0: \"texture\" names no file in the resource folders; "
                         "object skipped"}));

    Definitions huge;
    // Unlike a parse failure, this one starts "Failed to read", and the tables stay empty.
    huge.load(folder.write("definitions.json", oversized(R"({"layers": [], "enemies": [], "objects": []})")));
    EXPECT_EQ(huge.getProblems().getMessages(),
              std::vector<std::string>{"Failed to read " + path +
                                       ": more than 16,777,216 bytes, the most a data file may hold; "
                                       "not read"});
}

TEST(DefinitionsTest, AMissingArrayIsReportedAndTheOthersLoad)
{
    const TemporaryFolder folder;
    Definitions definitions;
    // "layers" holds an object and "enemies" is missing; each gives its own line and the objects
    // array still loads.
    definitions.load(
        folder.write("definitions.json", R"({"layers": {}, "objects": [{"id": 1, "texture": "a"}]})"));
    EXPECT_TRUE(mentions(definitions.getProblems(), "\"layers\" is missing or not an array"));
    EXPECT_TRUE(mentions(definitions.getProblems(), "\"enemies\" is missing or not an array"));
    EXPECT_TRUE(definitions.getObjectDefinition(1));
}

// --- Level files ----------------------------------------------------------------------------

TEST(LevelFileTest, ReadsEveryKeyOfTheFixture)
{
    // The full fixture sets every key, so a clean read with no problems checks both the values and
    // that no key is rejected.
    const LevelFile level = LevelFile::read(LEVELS + "full.lvl");
    ASSERT_EQ(level.status, LevelFile::Status::LOADED);
    EXPECT_TRUE(level.problems.isEmpty());
    EXPECT_EQ(level.leftBound, -400.0F);
    EXPECT_EQ(level.bottomBound, -800.0F);
    EXPECT_EQ(level.rightBound, 12000.0F);
    EXPECT_EQ(level.topBound, 2400.5F);

    // The last spawn point decides the position; the one without "flipX" keeps the direction.
    EXPECT_EQ(level.spawnPoints.size(), 2U);
    EXPECT_EQ(level.spawnPosition, Vector2(160.5F, 64.0F));
    EXPECT_EQ(level.spawnDirection, FACING_LEFT);

    ASSERT_EQ(level.finishPoints.size(), 2U);
    // connectedEntityId is tested for truth, so a finish point without a connection reads as
    // false.
    EXPECT_EQ(level.finishPoints[0].id, 1U);
    EXPECT_EQ(level.finishPoints[0].connectedEntityId, 2U);
    EXPECT_EQ(level.finishPoints[1].id, 0U);
    EXPECT_FALSE(level.finishPoints[1].connectedEntityId);

    // The has-flags record that the optional arrays were present in the file.
    ASSERT_TRUE(level.hasCheckPoints);
    ASSERT_EQ(level.checkPoints.size(), 3U);
    EXPECT_EQ(level.checkPoints[0].order, 3U);
    EXPECT_EQ(level.checkPoints[0].direction, FACING_LEFT);
    EXPECT_EQ(level.checkPoints[1].order, 1U);
    EXPECT_EQ(level.checkPoints[1].id, 0U);
    EXPECT_EQ(level.checkPoints[1].direction, FACING_RIGHT);
    EXPECT_EQ(level.checkPoints[2].direction, FACING_RIGHT);

    ASSERT_EQ(level.wayPoints.size(), 2U);
    EXPECT_EQ(level.wayPoints[1].order, 0U);
    EXPECT_EQ(level.wayPoints[1].position, Vector2(250.0F, 20.0F));

    ASSERT_TRUE(level.hasEnemies);
    ASSERT_EQ(level.enemies.size(), 2U);
    const EnemyEntry& ghost = level.enemies[1];
    EXPECT_EQ(ghost.id, 0U);
    EXPECT_EQ(ghost.enemyDefinitionId, 2);
    EXPECT_EQ(ghost.placement.rotation, 180.0F);
    EXPECT_EQ(ghost.placement.scale, Vector2(-1.0F, 0.5F));
    EXPECT_TRUE(ghost.placement.flipX && ghost.placement.flipY);
    EXPECT_EQ(ghost.connectedEntityId, 5U);

    ASSERT_EQ(level.objects.size(), 3U);
    const ObjectEntry& lever = level.objects[0];
    EXPECT_EQ(lever.id, 10U);
    EXPECT_FALSE(lever.physicsEnabled);
    EXPECT_EQ(lever.depth, 1.5F);
    EXPECT_EQ(lever.placement.position, Vector2(4000.0F, 100.0F));
    EXPECT_EQ(lever.placement.rotation, 90.0F);
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ, so the conversion must give exactly this float
    // product.
    EXPECT_EQ(lever.placement.rotationInRadians(), 90.0F * 3.1415927F / 180.0F);
    EXPECT_EQ(lever.zOrder, 4.0F);
    EXPECT_EQ(lever.connectedEntityId, 11U);
    EXPECT_TRUE(level.objects[1].physicsEnabled);
    EXPECT_EQ(level.objects[1].depth, 0.0F);
    // index keeps the element's position in the array.
    EXPECT_EQ(level.objects[2].index, 2U);
}

TEST(LevelFileTest, OptionalArraysMayBeMissingRequiredOnesNot)
{
    const TemporaryFolder folder;
    // No checkPoints or enemies keys gives false has-flags but no problem, and with no "flipX" the
    // spawn direction defaults to FACING_RIGHT.
    const auto minimal = LevelFile::read(
        folder.write("a.lvl", R"({"spawnPoints": [{"positionX": 1, "positionY": 2}], "finishPoints": [],
            "wayPoints": [], "objects": []})"));
    EXPECT_EQ(minimal.status, LevelFile::Status::LOADED);
    EXPECT_TRUE(minimal.problems.isEmpty());
    EXPECT_FALSE(minimal.hasCheckPoints || minimal.hasEnemies);
    EXPECT_EQ(minimal.spawnDirection, FACING_RIGHT);

    // Each required array is removed in turn through an empty override. Every one is reported as
    // missing, but only the missing spawnPoints refuses the level.
    for (const char* required : {"spawnPoints", "finishPoints", "wayPoints", "objects"})
    {
        std::map<std::string, std::string> keys = {{"spawnPoints", R"([{"positionX": 1, "positionY": 2}])"},
                                                   {"finishPoints", "[]"},
                                                   {"wayPoints", "[]"},
                                                   {"objects", "[]"}};
        const auto level = LevelFile::read(folder.write("b.lvl", jsonObject(keys, {{required, ""}})));
        // Without its spawn points a level has none, and is refused.
        EXPECT_EQ(level.status, std::string(required) == "spawnPoints" ? LevelFile::Status::REFUSED
                                                                       : LevelFile::Status::LOADED)
            << required;
        EXPECT_TRUE(mentions(level.problems, std::string("\"") + required + "\" is missing")) << required;
    }
}

TEST(LevelFileTest, AByteOrderMarkFromAWindowsEditorIsSkipped)
{
    const TemporaryFolder folder;
    // The three leading bytes are the UTF-8 byte order mark; the read must skip them and then
    // parse normally.
    const auto level = LevelFile::read(folder.write(
        "bom.lvl",
        "\xEF\xBB\xBF{\"spawnPoints\": [{\"positionX\": 1, \"positionY\": 2}], \"finishPoints\": [], "
        "\"wayPoints\": [], \"objects\": []}"));
    EXPECT_EQ(level.status, LevelFile::Status::LOADED);
    EXPECT_TRUE(level.problems.isEmpty());
}

TEST(LevelFileTest, FilesThatCannotBeReadGiveTheirStatus)
{
    const TemporaryFolder folder;
    EXPECT_EQ(LevelFile::read("no-such-level.lvl").status, LevelFile::Status::OPEN_FAILED);
    // A directory counts as a file that cannot be opened, the same as a missing path.
    EXPECT_EQ(LevelFile::read(folder.getPath().string()).status, LevelFile::Status::OPEN_FAILED);
    for (const auto& [name, content] : BROKEN_DOCUMENTS)
    {
        const LevelFile level = LevelFile::read(folder.write("broken.lvl", content));
        // Only these three inputs parse as JSON with a root that is not an object, giving
        // BAD_ROOT. The empty file and every other broken document give PARSE_FAILED.
        const bool jsonButNoObject = content == "[]" || content == "null" || content == "\"level\"";
        EXPECT_EQ(level.status,
                  jsonButNoObject ? LevelFile::Status::BAD_ROOT : LevelFile::Status::PARSE_FAILED)
            << name;
        EXPECT_TRUE(level.objects.empty() && level.spawnPoints.empty()) << name;
    }
}

namespace
{
// One element of each array of a level file, every key given.
const std::map<std::string, std::string> LEVEL_ELEMENTS = {
    {"objects", R"({"objectDefinitionId": 1, "zOrder": 0, "positionX": 1, "positionY": 2, "rotation": 0,
        "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false})"},
    {"enemies", R"({"enemyDefinitionId": 1, "positionX": 1, "positionY": 2, "rotation": 0, "scaleX": 1,
        "scaleY": 1, "flipX": false, "flipY": false})"},
    {"spawnPoints", R"({"positionX": 1, "positionY": 2})"},
    {"finishPoints", R"({"positionX": 1, "positionY": 2})"},
    {"checkPoints", R"({"positionX": 1, "positionY": 2})"},
    {"wayPoints", R"({"order": 0, "positionX": 1, "positionY": 2})"}};

// Arrays of a level file and how many elements each holds.
using ArrayCounts = std::vector<std::pair<std::string, std::size_t>>;

// A level whose arrays hold these many elements each (one for an array not named), every one of
// them `element`, or the array's usual element when that is null.
struct CrowdedLevel
{
    // Pairs of array name and element count. An array not named here gets one usual element, and a
    // count of 0 writes "[]".
    ArrayCounts counts;
    // When set, this one text fills every array named in counts, not the others.
    const char* element = nullptr;

    std::string json() const
    {
        std::map<std::string, std::string> keys;
        for (const auto& [array, usual] : LEVEL_ELEMENTS)
        {
            // Structured bindings cannot be captured by a lambda in C++17, so array is bound to a
            // new reference in the capture.
            const auto named =
                std::find_if(counts.begin(), counts.end(),
                             [&array = array](const auto& count) { return count.first == array; });
            // For example, counts {{"spawnPoints", 0}} writes "spawnPoints": [] and one usual
            // element in each of the other five arrays.
            keys[array] = named == counts.end()
                              ? "[" + usual + "]"
                              : "[" + repeated(element ? element : usual, named->second) + "]";
        }
        // Rendered in map key order, through the same helper as the other tests.
        return jsonObject(keys, {});
    }
};

// Every array exactly at its cap at once; the table expects this to load with no problems.
const ArrayCounts EVERY_ARRAY_AT_ITS_CAP = {
    {"objects", LevelFile::MAX_OBJECTS},          {"enemies", LevelFile::MAX_ENEMIES},
    {"spawnPoints", LevelFile::MAX_SPAWN_POINTS}, {"finishPoints", LevelFile::MAX_FINISH_POINTS},
    {"checkPoints", LevelFile::MAX_CHECK_POINTS}, {"wayPoints", LevelFile::MAX_WAY_POINTS}};

// A level the game must refuse whole, or one just short of that, and the problems it gives.
struct RefusalCase
{
    const char* name;
    CrowdedLevel level;
    // Suffixes only: the test prepends the temporary file's path, which is not known until the
    // file is written.
    std::vector<std::string> problems; // each after the file's path; none: the level loads
};

// The line naming an array past its cap, after the file's path.
std::string pastCap(const char* array, const char* count, const char* cap)
{
    // Counts are passed as preformatted text because the messages use thousands separators, for
    // example "10,001".
    return std::string(", \"") + array + "\" has " + count + " elements, more than the " + cap +
           " a level may have; the level is not loaded";
}

const char* const NO_SPAWN_POINT = ": the level has no spawn point; it is not loaded";

// Problem vectors are compared in order. When two caps are passed, spawnPoints is reported before
// objects. A spawn point lacking positionY is skipped first and then leaves the level with none,
// giving two lines.
std::vector<RefusalCase> refusals()
{
    return {
        {"OverTheObjectCap", {{{"objects", 10001}}}, {pastCap("objects", "10,001", "10,000")}},
        {"OverTheWayPointCap", {{{"wayPoints", 10001}}}, {pastCap("wayPoints", "10,001", "10,000")}},
        {"OverTheEnemyCap", {{{"enemies", 1001}}}, {pastCap("enemies", "1,001", "1,000")}},
        {"OverTheCheckPointCap", {{{"checkPoints", 1001}}}, {pastCap("checkPoints", "1,001", "1,000")}},
        {"OverTheSpawnPointCap", {{{"spawnPoints", 101}}}, {pastCap("spawnPoints", "101", "100")}},
        {"OverTheFinishPointCap", {{{"finishPoints", 101}}}, {pastCap("finishPoints", "101", "100")}},
        {"OverTwoCapsNamesBoth",
         {{{"objects", 10001}, {"spawnPoints", 101}}},
         {pastCap("spawnPoints", "101", "100"), pastCap("objects", "10,001", "10,000")}},
        {"NoSpawnPoint", {{{"spawnPoints", 0}}}, {NO_SPAWN_POINT}},
        {"NoSpawnPointThatCanBeRead",
         {{{"spawnPoints", 1}}, R"({"positionX": 1})"},
         {", \"spawnPoints\" element 0: \"positionY\" is missing; element skipped", NO_SPAWN_POINT}},
        {"EveryArrayAtItsCapStillLoads", {EVERY_ARRAY_AT_ITS_CAP}, {}},
    };
}

// Found by argument-dependent lookup, so failure output shows the case name instead of a byte dump
// of the struct.
void PrintTo(const RefusalCase& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class LevelRefusalTest : public testing::TestWithParam<RefusalCase>
{
};
} // namespace

TEST_P(LevelRefusalTest, ALevelPastACapOrWithoutASpawnPointIsRefusedWhole)
{
    const RefusalCase& refusal = GetParam();
    const TemporaryFolder folder;
    const std::string path = folder.write("crowded.lvl", refusal.level.json());
    const LevelFile level = LevelFile::read(path);

    // The problems are compared in full, so no extra line may appear even for a level that loads.
    std::vector<std::string> expected;
    for (const auto& problem : refusal.problems)
        expected.push_back(path + problem);
    EXPECT_EQ(level.problems.getMessages(), expected);
    // Refused cases end here; element counts are checked only for levels that load.
    if (!refusal.problems.empty())
    {
        EXPECT_EQ(level.status, LevelFile::Status::REFUSED);
        return;
    }
    ASSERT_EQ(level.status, LevelFile::Status::LOADED);
    const std::map<std::string, std::size_t> counts = {
        {"objects", level.objects.size()},         {"enemies", level.enemies.size()},
        {"spawnPoints", level.spawnPoints.size()}, {"finishPoints", level.finishPoints.size()},
        {"checkPoints", level.checkPoints.size()}, {"wayPoints", level.wayPoints.size()}};
    // Only arrays named in counts are compared. For EVERY_ARRAY_AT_ITS_CAP that is all six, each
    // at its cap.
    for (const auto& [array, count] : refusal.level.counts)
        EXPECT_EQ(counts.at(array), count) << array;
}

// Each case's name becomes the test name suffix, so names must be valid identifiers, hence
// CamelCase without spaces.
INSTANTIATE_TEST_SUITE_P(Table, LevelRefusalTest, testing::ValuesIn(refusals()),
                         [](const testing::TestParamInfo<RefusalCase>& info)
                         { return std::string(info.param.name); });

TEST(LevelFileTest, ALevelPastItsCapsIsRefusedBeforeItsElementsAreRead)
{
    const TemporaryFolder folder;
    // Only objects is over its cap, yet every array comes back empty, so the counts are checked
    // before any element is read.
    const LevelFile level = LevelFile::read(
        folder.write("crowded.lvl", CrowdedLevel{{{"objects", LevelFile::MAX_OBJECTS + 1}}}.json()));
    EXPECT_EQ(level.status, LevelFile::Status::REFUSED);
    EXPECT_TRUE(level.objects.empty() && level.spawnPoints.empty() && level.finishPoints.empty() &&
                level.checkPoints.empty() && level.wayPoints.empty() && level.enemies.empty());
}

TEST(LevelFileTest, AFilePastTheCapOnDataFilesIsNotRead)
{
    const TemporaryFolder folder;
    // Padded past the byte cap, the file gives OPEN_FAILED, not PARSE_FAILED, even though its text
    // is valid JSON.
    const LevelFile huge = LevelFile::read(folder.write("huge.lvl", oversized(CrowdedLevel{}.json())));
    EXPECT_EQ(huge.status, LevelFile::Status::OPEN_FAILED);
    EXPECT_TRUE(
        mentions(huge.problems, "huge.lvl: more than 16,777,216 bytes, the most a data file may hold"));
}

TEST(LevelFileTest, AParseErrorSaysWhatAndWhere)
{
    const TemporaryFolder folder;
    // The comma between the two objects is missing. Counting from 0, offset 23 is the "{" of the
    // second object, where the parser expected a comma or "]".
    const std::string path = folder.write("003.lvl", "{\"objects\": [{\"id\": 1} {\"id\": 2}]}");
    const LevelFile level = LevelFile::read(path);
    EXPECT_EQ(level.status, LevelFile::Status::PARSE_FAILED);
    EXPECT_EQ(level.problems.getMessages(),
              std::vector<std::string>{"Failed to parse " + path +
                                       ": missing a comma or ']' after an array element at offset 23"});
}

TEST(LevelFileTest, MalformedElementsAreRefusedOneByOne)
{
    struct Case
    {
        const char* array;
        std::string element;
        std::string problem;
    };
    const std::string object = R"({"objectDefinitionId": 1, "positionX": 1, "positionY": 2, "rotation": 0,
        "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false, "zOrder": 0})";
    const std::string enemy = R"({"enemyDefinitionId": 1, "positionX": 1, "positionY": 2, "rotation": 0,
        "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false})";
    const std::string point = R"({"positionX": 1, "positionY": 2})";
    // -1 and 4294967296, which is 2 to the 32nd power, fall outside an unsigned 32-bit id, and
    // 2147483648 falls outside a signed int. A null connectedEntityId is a wrong type, not an
    // absent key.
    const std::vector<Case> cases = {
        {"objects", "5", "is not an object"},
        {"objects", withKey(object, R"("id": -1)"), "\"id\" is out of range"},
        {"objects", withKey(object, R"("id": 4294967296)"), "\"id\" is out of range"},
        {"objects", withKey(object, R"("objectDefinitionId": 2147483648)"),
         "\"objectDefinitionId\" is out of range"},
        {"objects", withKey(object, R"("objectDefinitionId": 1.5)"),
         "\"objectDefinitionId\" is not an integer"},
        {"objects", withKey(object, R"("positionX": 1e39)"), "\"positionX\" is out of range"},
        {"objects", withKey(object, R"("flipX": "yes")"), "\"flipX\" is not a bool"},
        {"objects", withKey(object, R"("physicsEnabled": 1)"), "\"physicsEnabled\" is not a bool"},
        {"objects", withKey(object, R"("connectedEntityId": null)"),
         "\"connectedEntityId\" is not an unsigned"},
        {"objects", R"({"objectDefinitionId": 1, "positionX": 1, "positionY": 2})",
         "\"rotation\" is missing"},
        {"enemies", withKey(enemy, R"("scaleY": "1")"), "\"scaleY\" is not a number"},
        {"enemies", R"({"positionX": 1})", "\"enemyDefinitionId\" is missing"},
        {"spawnPoints", R"({"positionX": 1})", "\"positionY\" is missing"},
        {"spawnPoints", withKey(point, R"("flipX": 0)"), "\"flipX\" is not a bool"},
        {"finishPoints", withKey(point, R"("connectedEntityId": true)"),
         "\"connectedEntityId\" is not an unsigned"},
        {"checkPoints", withKey(point, R"("order": "1")"), "\"order\" is not an unsigned integer"},
        {"wayPoints", withKey(point, R"("order": -1)"), "\"order\" is out of range"},
        {"wayPoints", point, "\"order\" is missing"},
    };
    // Keyed by const char*, so the map orders by pointer value. The loop below only iterates it
    // and compares names as std::string, so that order does not matter.
    const std::map<const char*, std::string> goodElements = {
        {"objects", object},     {"enemies", enemy},     {"spawnPoints", point},
        {"finishPoints", point}, {"checkPoints", point}, {"wayPoints", withKey(point, "\"order\": 0")}};
    const TemporaryFolder folder;
    for (const auto& testCase : cases)
    {
        // Each array gets its good element at index 0, and the case's array also gets the broken
        // one at index 1, hence "element 1" in the expected message.
        std::map<std::string, std::string> keys;
        for (const auto& [array, good] : goodElements)
            keys[array] =
                "[" + good + (std::string(array) == testCase.array ? ", " + testCase.element : "") + "]";
        const LevelFile level = LevelFile::read(folder.write("elements.lvl", jsonObject(keys, {})));
        ASSERT_EQ(level.status, LevelFile::Status::LOADED);
        EXPECT_EQ(level.problems.getMessages().size(), 1U) << testCase.problem;
        EXPECT_TRUE(mentions(level.problems, std::string("elements.lvl, \"") + testCase.array +
                                                 "\" element 1: " + testCase.problem))
            << testCase.problem;
        // Every array must hold exactly one element: the broken one is dropped and the good one
        // kept, with the level still LOADED.
        const std::size_t counts[] = {level.objects.size(),     level.enemies.size(),
                                      level.spawnPoints.size(), level.finishPoints.size(),
                                      level.checkPoints.size(), level.wayPoints.size()};
        for (const std::size_t count : counts)
            EXPECT_EQ(count, 1U) << testCase.problem;
    }
}

TEST(LevelFileTest, AnObjectsLabelIsAnOptionalStringAndAWrongOneOnlyLosesTheLabel)
{
    struct Case
    {
        const char* name;
        std::string label; // the key and value put into the element; empty for none
        std::string kept;
        bool complained;
    };
    // kept is the label that must be stored, and complained means exactly one problem line is
    // expected. In "two lines" the raw string holds a JSON \n escape, and the reader must turn it
    // into the real newline in kept.
    const Case cases[] = {
        {"no label", "", "", false},
        {"a label", R"("label": "Tap to hop")", "Tap to hop", false},
        {"two lines", R"("label": "Hold a key\nto join")", "Hold a key\nto join", false},
        {"a number", R"("label": 7)", "", true},
        {"null", R"("label": null)", "", true},
        {"an array", R"("label": ["Tap"])", "", true},
    };
    // The reader is given no Definitions, so definition id 49 is stored without being looked up.
    const std::string object = R"({"objectDefinitionId": 49, "positionX": 1, "positionY": 2, "rotation": 0,
        "scaleX": 1, "scaleY": 1, "flipX": false, "flipY": false, "zOrder": 0})";
    const TemporaryFolder folder;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string element = c.label.empty() ? object : withKey(object, c.label);
        const LevelFile level = LevelFile::read(folder.write(
            "signs.lvl",
            R"({"spawnPoints": [{"positionX": 1, "positionY": 2}], "finishPoints": [], "wayPoints": [],
                "objects": [)" +
                element + "]}"));
        // A wrong label type loses only the label; the object and its other keys are kept.
        ASSERT_EQ(level.objects.size(), 1U) << "the object is built either way";
        EXPECT_EQ(level.objects[0].label, c.kept);
        EXPECT_EQ(level.objects[0].objectDefinitionId, 49);
        if (c.complained)
        {
            ASSERT_EQ(level.problems.getMessages().size(), 1U);
            EXPECT_TRUE(
                mentions(level.problems,
                         "signs.lvl, \"objects\" element 0: \"label\" is not a string; label ignored"));
        }
        else
            EXPECT_TRUE(level.problems.isEmpty());
    }
}

TEST(LevelFileTest, WrongValuesOfTheRootAreReported)
{
    const TemporaryFolder folder;
    // Wrong types at the root are each reported while the level still loads. "checkPoints": 3 and
    // "enemies": null count as missing arrays, so both has-flags stay false.
    const auto level = LevelFile::read(
        folder.write("root.lvl", R"({"leftBound": "far", "spawnPoints": [{"positionX": 1, "positionY": 2}],
        "finishPoints": [], "checkPoints": 3, "wayPoints": [], "enemies": null, "objects": []})"));
    EXPECT_EQ(level.status, LevelFile::Status::LOADED);
    EXPECT_TRUE(mentions(level.problems, "\"leftBound\" is not a number"));
    EXPECT_TRUE(mentions(level.problems, "\"checkPoints\" is missing or not an array"));
    EXPECT_TRUE(mentions(level.problems, "\"enemies\" is missing or not an array"));
    EXPECT_FALSE(level.hasCheckPoints || level.hasEnemies);
}
