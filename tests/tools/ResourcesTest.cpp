// Every file name the game, its data and its generated assets mention must exist in the built Resources
// folder, and the generated files must agree with each other (sheet sizes, font pages, bodies against
// pictures).
#include "entities/ObjectKinds.h"
#include "menus/LoadingMenu.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/istreamwrapper.h>
#include <stb/stb_image.h>

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// Resolved once when the test binary loads; every helper joins names onto it with a slash.
const std::string RESOURCES = testing_support::resourcesFolder();

// Names the code itself asks for: the runners, checkpoints, finish, debris, menus, fonts and data files.
const char* const NAMED_BY_CODE[] = {"run.json",
                                     "run_green.json",
                                     "jump.png",
                                     "jump_green.png",
                                     "wallslide.png",
                                     "wallslide_green.png",
                                     "rock.png",
                                     "rock_green.png",
                                     "stand.png",
                                     "stand_green.png",
                                     "idle.json",
                                     "idle_green.json",
                                     "fire.json",
                                     "debris1.png",
                                     "debris2.png",
                                     "debris3.png",
                                     "sparkles.json",
                                     "fire-sparkles.json",
                                     "land_dust.json",
                                     "dust.json",
                                     "spawn_sparkles.json",
                                     "bouncepad_trigger.json",
                                     "bouncepad_particles.json",
                                     "finish_sparkles.json",
                                     "lever_sparkles.json",
                                     "trigger_sparkles.json",
                                     "torch_flame.json",
                                     "candle_flame.json",
                                     "main_menu.png",
                                     "level_menu.png",
                                     "level_outline.png",
                                     "level_outline_disabled.png",
                                     "font.fnt",
                                     "AmericanPatriot.fnt",
                                     "definitions.json"};

// Effects that play once and must end, so the particle system removes itself.
const char* const ONE_OFF_EFFECTS[] = {"land_dust.json", "dust.json", "spawn_sparkles.json"};

// Levels 1 to 7, each with an unlocked and a locked button picture.
constexpr int LEVEL_COUNT = 7;

// True only for a regular file, so a folder with the right name still counts as missing.
bool exists(const std::string& name)
{
    struct stat info
    {
    };
    return stat((RESOURCES + "/" + name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A stream that is neither good nor at its end failed to open or read, and that is reported as
// false. A stream that read through to its end is judged only by the JSON parse.
bool parse(const std::string& name, rapidjson::Document& document)
{
    std::ifstream in(RESOURCES + "/" + name);
    rapidjson::IStreamWrapper stream(in);
    document.ParseStream(stream);
    return in.good() || in.eof() ? !document.HasParseError() : false;
}

// Gathers names in readdir's order, taking only those strictly longer than the suffix, so a file
// called just ".json" is left out. A folder that can't be opened gives an empty list.
std::vector<std::string> filesEndingWith(const std::string& suffix)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(RESOURCES.c_str()))
    {
        while (dirent* entry = readdir(dir))
        {
            std::string name = entry->d_name;
            if (name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    return names;
}

// stbi_info reads only the picture's header, so the size is found without decoding pixels. It
// returns false when the file is missing or is not a format stb knows.
bool pictureSize(const std::string& name, int& width, int& height)
{
    int channels = 0;
    return stbi_info((RESOURCES + "/" + name).c_str(), &width, &height, &channels) != 0;
}

// Each name gets a leading space, in the set's sorted order.
std::string join(const std::set<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += " " + name;
    return text;
}

// Absent names are gathered instead of failing one at a time, so a single run reports all of them
// in TearDown. The set keeps one entry for each pairing of a name with its source.
class ResourcesTest : public testing::Test
{
protected:
    void expectPresent(const std::string& name, const std::string& mentionedBy)
    {
        if (!exists(name))
            missing.insert(name + " (from " + mentionedBy + ")");
    }

    void TearDown() override
    {
        EXPECT_TRUE(missing.empty()) << "missing from " << RESOURCES << ":" << join(missing);
    }

    std::set<std::string> missing;
};

TEST_F(ResourcesTest, EveryNameTheGameUsesIsPresent)
{
    for (const std::string& name : Grimvale::LoadingMenu::getPreloadedPictures())
        expectPresent(name, "the preload list");
    for (const char* name : NAMED_BY_CODE)
        expectPresent(name, "the game code");
    // Button pictures are built from the level number: level 3 needs level3.png and
    // level3_locked.png.
    for (int level = 1; level <= LEVEL_COUNT; ++level)
    {
        expectPresent("level" + std::to_string(level) + ".png", "the level buttons");
        expectPresent("level" + std::to_string(level) + "_locked.png", "the level buttons");
    }
}

// Skipped when there is no level list. In each level, only string values under icon, disabled_icon
// and file are checked; anything else is ignored.
TEST_F(ResourcesTest, LevelListIconsArePresent)
{
    if (!exists("level_list.json"))
        GTEST_SKIP() << "no level list yet";
    rapidjson::Document list;
    ASSERT_TRUE(parse("level_list.json", list));
    ASSERT_TRUE(list.IsObject() && list.HasMember("levels") && list["levels"].IsArray());
    for (const auto& level : list["levels"].GetArray())
        for (const char* key : {"icon", "disabled_icon", "file"})
            if (level.HasMember(key) && level[key].IsString())
                expectPresent(level[key].GetString(), "level_list.json");
}

// Any JSON with both frames and meta counts as a sprite sheet and other JSON is passed over, but
// every JSON in the folder must parse or the test stops.
TEST_F(ResourcesTest, SheetsPointAtPicturesThatHoldTheirFrames)
{
    int sheets = 0;
    for (const std::string& name : filesEndingWith(".json"))
    {
        rapidjson::Document sheet;
        ASSERT_TRUE(parse(name, sheet)) << name;
        if (!sheet.IsObject() || !sheet.HasMember("frames") || !sheet.HasMember("meta"))
            continue;
        ++sheets;
        const auto& meta = sheet["meta"];
        std::string image = meta["image"].GetString();
        expectPresent(image, name);
        int width = 0, height = 0;
        // A sheet whose picture is missing has already been recorded, so its size checks are
        // skipped.
        if (!pictureSize(image, width, height))
            continue;
        EXPECT_EQ(meta["size"]["w"].GetInt(), width) << name;
        EXPECT_EQ(meta["size"]["h"].GetInt(), height) << name;
        ASSERT_FALSE(sheet["frames"].Empty()) << name;
        for (const auto& frame : sheet["frames"].GetArray())
        {
            const auto& r = frame["frame"];
            // Each frame must fit inside the picture: a frame at x 960 that is 120 wide needs a
            // picture at least 1080 wide.
            EXPECT_LE(r["x"].GetInt() + r["w"].GetInt(), width) << name;
            EXPECT_LE(r["y"].GetInt() + r["h"].GetInt(), height) << name;
            EXPECT_TRUE(frame["pivot"]["x"].IsNumber() && frame["sourceSize"]["w"].IsInt()) << name;
        }
    }
    EXPECT_GE(sheets, 3) << "run, run_green and fire at least";
}

TEST_F(ResourcesTest, RunCyclesHaveAtLeastEightFramesOfTheRunnersSize)
{
    for (const char* name : {"run.json", "run_green.json"})
    {
        rapidjson::Document sheet;
        ASSERT_TRUE(parse(name, sheet)) << name;
        ASSERT_GE(sheet["frames"].Size(), 8u) << name;
        for (const auto& frame : sheet["frames"].GetArray())
        {
            // sourceSize is the frame's untrimmed size, and every frame must be 120 by 120.
            EXPECT_EQ(frame["sourceSize"]["w"].GetInt(), 120) << name;
            EXPECT_EQ(frame["sourceSize"]["h"].GetInt(), 120) << name;
        }
    }
}

// A particle effect is any JSON with textureFileName. Each one must name a texture that is present
// and give its particles a positive lifespan.
TEST_F(ResourcesTest, ParticleEffectsNameTheirTexturesAndOneOffsEnd)
{
    int effects = 0;
    for (const std::string& name : filesEndingWith(".json"))
    {
        rapidjson::Document effect;
        ASSERT_TRUE(parse(name, effect)) << name;
        if (!effect.IsObject() || !effect.HasMember("textureFileName"))
            continue;
        ++effects;
        expectPresent(effect["textureFileName"].GetString(), name);
        EXPECT_GT(effect["particleLifespan"].GetDouble(), 0.0) << name;
    }
    EXPECT_GE(effects, 10);
    // The one-off effects are opened by name, so one that is absent from the folder fails the
    // parse assertion here instead of being listed as missing.
    for (const char* name : ONE_OFF_EFFECTS)
    {
        rapidjson::Document effect;
        ASSERT_TRUE(parse(name, effect)) << name;
        ASSERT_TRUE(effect.HasMember("duration")) << name;
        EXPECT_GT(effect["duration"].GetDouble(), 0.0) << name << " would never remove itself";
    }
}

// Each font is read as text with one tag per line, followed by key=value words. A page line names
// the picture, common gives the page size, and each char line gives one glyph's rectangle.
TEST_F(ResourcesTest, FontsNameTheirPagesAndKeepGlyphsOnThem)
{
    for (const char* name : {"font.fnt", "AmericanPatriot.fnt"})
    {
        std::ifstream in(RESOURCES + "/" + name);
        ASSERT_TRUE(in.good()) << name;
        std::string line;
        int scaleW = 0, scaleH = 0, glyphs = 0;
        while (std::getline(in, line))
        {
            std::istringstream words(line);
            std::string tag;
            words >> tag;
            std::map<std::string, std::string> values;
            for (std::string word; words >> word;)
            {
                size_t eq = word.find('=');
                if (eq != std::string::npos)
                    values[word.substr(0, eq)] = word.substr(eq + 1);
            }
            // A key that is absent from the line reads as 0.
            auto number = [&](const char* key) { return values.count(key) ? std::stoi(values[key]) : 0; };
            if (tag == "page")
            {
                std::string file = values["file"];
                // A quoted value loses both of its quotes before it is looked up.
                if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
                    file = file.substr(1, file.size() - 2);
                expectPresent(file, name);
            }
            else if (tag == "common")
            {
                // The page size comes from the latest common line, so any char line that comes
                // before a common line is checked against 0 and fails.
                scaleW = number("scaleW");
                scaleH = number("scaleH");
            }
            else if (tag == "char")
            {
                ++glyphs;
                // For example, a glyph at x 250 that is 10 wide needs a scaleW of at least 260.
                EXPECT_LE(number("x") + number("width"), scaleW) << name << " glyph " << number("id");
                EXPECT_LE(number("y") + number("height"), scaleH) << name << " glyph " << number("id");
            }
        }
        // 95 is the number of codes from 32 to 126.
        EXPECT_GE(glyphs, 95) << name << " should cover ASCII 32..126";
    }
}

// Every enemy and object must name pictures that are present, the body of each solid object must
// fit its picture, and each object kind the game knows must have at least one definition.
TEST_F(ResourcesTest, DefinitionsNamePresentPicturesAndSolidsFillTheirTiles)
{
    rapidjson::Document definitions;
    ASSERT_TRUE(parse("definitions.json", definitions));
    ASSERT_TRUE(definitions.HasMember("layers") && definitions.HasMember("enemies") &&
                definitions.HasMember("objects"));
    for (const auto& enemy : definitions["enemies"].GetArray())
    {
        expectPresent(enemy["texture"].GetString(), "definitions.json");
        expectPresent(enemy["hitTexture"].GetString(), "definitions.json");
    }
    std::set<int> types;
    for (const auto& object : definitions["objects"].GetArray())
    {
        std::string texture = object["texture"].GetString();
        expectPresent(texture, "definitions.json");
        if (object.HasMember("animation"))
            expectPresent(object["animation"].GetString(), "definitions.json");
        // An object without a type counts as type 1, the same default that plainSolid uses below.
        types.insert(object.HasMember("type") ? object["type"].GetInt() : 1);

        // A solid's body is its whole picture, so tiles on the grid join without gaps or overlaps.
        bool solid = object.HasMember("collision") && object["collision"].GetBool() &&
                     object.HasMember("body") &&
                     !(object["body"].HasMember("sensor") && object["body"]["sensor"].GetBool());
        int width = 0, height = 0;
        if (!solid || !pictureSize(texture, width, height))
            continue;
        const auto& body = object["body"];
        // Every solid's body, of whatever type, must fit inside its picture.
        EXPECT_LE(body["width"].GetDouble(), width) << texture;
        EXPECT_LE(body["height"].GetDouble(), height) << texture;
        bool plainSolid = !object.HasMember("type") || object["type"].GetInt() == 1;
        // A solid of type 1, or with no type, must match its picture exactly and sit on the 80 px
        // grid: 160 by 80 passes, but 100 by 80 fails.
        if (plainSolid)
        {
            EXPECT_EQ(body["width"].GetDouble(), width) << texture;
            EXPECT_EQ(body["height"].GetDouble(), height) << texture;
            EXPECT_EQ(width % 80, 0) << texture << " is off the 80 px grid";
            EXPECT_EQ(height % 80, 0) << texture << " is off the 80 px grid";
        }
    }
    // types is a set, so a count of 1 means at least one object of that kind is defined.
    for (const Grimvale::ObjectKind& kind : Grimvale::ObjectKinds::all())
        EXPECT_EQ(types.count(kind.type), 1u)
            << "no object of type " << kind.type << " (" << kind.name << ")";
}
} // namespace
