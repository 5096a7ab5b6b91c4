/*
 * Checks the scene part of the run report for every scene of the game. Each row of SCENE_KINDS
 * makes its scene, and the parameterised test makes that scene current. It then compares the name
 * Application reports, and whether the report's level and menu parts are objects or null, against
 * the row. A last test scans the game's headers for scene classes and requires the table to list
 * exactly those, so a scene added without a row fails.
 */
#include "app/Application.h"
#include "menus/EndingMenu.h"
#include "menus/HostMenu.h"
#include "menus/JoinMenu.h"
#include "menus/LevelMenu.h"
#include "menus/LoadingMenu.h"
#include "menus/MainMenu.h"
#include "menus/MyLevelsMenu.h"
#include "menus/OnlineMenu.h"
#include "menus/SettingsMenu.h"
#include "menus/WorldCompleteMenu.h"
#include "menus/WorldLevelsMenu.h"
#include "menus/WorldsMenu.h"
#include "races/RaceLobby.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "support/EngineFixture.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/Harness.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

using namespace Grimvale;

namespace
{
// One kind of scene the game shows, and what it gives the run report: its name, and whether it
// has a "level" and a "menu" part (null otherwise).
struct SceneKind
{
    const char* name;
    // Builds a fresh scene for the row; each test instance calls it once.
    std::shared_ptr<tessel::scene::Scene> (*make)();
    bool hasLevel;
    bool hasMenu;
};

// For scenes whose create takes no argument.
template <typename Screen> std::shared_ptr<tessel::scene::Scene> makeScreen()
{
    return Screen::create();
}

std::shared_ptr<tessel::scene::Scene> makeLoadingMenu()
{
    return LoadingMenu::create(std::make_shared<Game>(1, "001.lvl"));
}

std::shared_ptr<tessel::scene::Scene> makeGameScene()
{
    // Loads its level from the test data folder rather than from the game's own levels.
    return GameScene::create(std::make_shared<Game>(0, testing_support::testDataFolder() + "/scenes/flow.lvl"));
}

std::shared_ptr<tessel::scene::Scene> makeWorldLevelsMenu()
{
    return WorldLevelsMenu::create(1);
}

std::shared_ptr<tessel::scene::Scene> makeWorldCompleteMenu()
{
    return WorldCompleteMenu::create(1);
}

// Every scene of the game. A new scene belongs here: the last test finds the ones that are not.
const SceneKind SCENE_KINDS[] = {
    {"MainMenu", makeScreen<MainMenu>, false, true},
    {"LevelMenu", makeScreen<LevelMenu>, false, true},
    {"LoadingMenu", makeLoadingMenu, false, false},
    {"SettingsMenu", makeScreen<SettingsMenu>, false, true},
    {"OnlineMenu", makeScreen<OnlineMenu>, false, true},
    {"HostMenu", makeScreen<HostMenu>, false, true},
    {"JoinMenu", makeScreen<JoinMenu>, false, true},
    {"MyLevelsMenu", makeScreen<MyLevelsMenu>, false, true},
    {"WorldsMenu", makeScreen<WorldsMenu>, false, true},
    {"WorldLevelsMenu", makeWorldLevelsMenu, false, true},
    {"WorldCompleteMenu", makeWorldCompleteMenu, false, true},
    {"EndingMenu", makeScreen<EndingMenu>, false, true},
    {"RaceLobby", makeScreen<RaceLobby>, false, false},
    {"GameScene", makeGameScene, true, false},
};

class ApplicationReportTest : public testing_support::EngineFixture,
                              public testing::WithParamInterface<SceneKind>
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Added after the engine fixture has started and before any scene is created.
        testing_support::addGameResources();
    }

    // The scene's part of the report, as the report file holds it.
    static rapidjson::Document sceneReport(const std::shared_ptr<tessel::scene::Scene>& scene)
    {
        // writeSceneReport writes members, so it is wrapped in an object to form a whole JSON
        // document. The text is parsed back so the test reads what a report file would hold, and
        // text that fails to parse is not an object, which the test's first check catches.
        rapidjson::StringBuffer buffer;
        tessel::ReportWriter writer(buffer);
        writer.StartObject();
        Application::writeSceneReport(writer, scene);
        writer.EndObject();
        rapidjson::Document document;
        document.Parse(buffer.GetString());
        return document;
    }
};
} // namespace

TEST_P(ApplicationReportTest, EverySceneReportsItsNameAndItsPart)
{
    const SceneKind& kind = GetParam();
    const auto scene = kind.make();
    ASSERT_TRUE(scene);
    // currentSceneName reads the scene manager, so the scene is made current first.
    tessel::theEngine().getSceneManager()->setScene(scene);
    EXPECT_EQ(Application::currentSceneName(), kind.name);

    const auto report = sceneReport(scene);
    ASSERT_TRUE(report.IsObject());
    // Every report must have both members; the checks below then require each to be exactly an
    // object or exactly null, as the row says.
    ASSERT_TRUE(report.HasMember("level") && report.HasMember("menu"));
    EXPECT_EQ(report["level"].IsObject(), kind.hasLevel);
    EXPECT_EQ(report["level"].IsNull(), !kind.hasLevel);
    EXPECT_EQ(report["menu"].IsObject(), kind.hasMenu);
    EXPECT_EQ(report["menu"].IsNull(), !kind.hasMenu);
}

// Each instance is named after its row, so a failure names its scene; the names are plain
// identifiers, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Scenes, ApplicationReportTest, testing::ValuesIn(SCENE_KINDS),
                         [](const testing::TestParamInfo<SceneKind>& info)
                         { return std::string(info.param.name); });

TEST(ApplicationReportNames, NoSceneIsNoneAndHasNoPart)
{
    // Both a null scene and a plain Scene report the name none.
    EXPECT_EQ(Application::sceneNameOf(nullptr), "none");
    // A bare scene says nothing about itself.
    EXPECT_EQ(Application::sceneNameOf(std::make_shared<tessel::scene::Scene>()), "none");
}

TEST(ApplicationReportNames, EverySceneClassOfTheGameIsInTheTable)
{
    // The classes that derive from a scene or a menu screen, as the game's headers declare them.
    const std::regex sceneClass(
        R"(class\s+(\w+)(?:\s+final)?\s*:\s*public\s+(?:tessel::scene::Scene|MenuScreen|PressAnyScreen)\b)");
    // The game's sources lie two folders above the test data folder.
    const std::filesystem::path game = std::filesystem::path(testing_support::testDataFolder()) / ".." / ".." / "Game";
    std::set<std::string> declared;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(game))
    {
        // Only headers are read, as they hold the class declarations.
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string source = text.str();
        for (auto match = std::sregex_iterator(source.begin(), source.end(), sceneClass);
             match != std::sregex_iterator(); ++match)
            declared.insert((*match)[1]);
    }
    // The menus' bases are no screens of their own.
    declared.erase("MenuScreen");
    declared.erase("PressAnyScreen");
    std::set<std::string> listed;
    for (const auto& kind : SCENE_KINDS)
        listed.insert(kind.name);
    // Comparing whole sets reports both a scene missing from the table and a row with no class
    // behind it.
    EXPECT_EQ(declared, listed) << "each scene of the game has its row in SCENE_KINDS";
}
