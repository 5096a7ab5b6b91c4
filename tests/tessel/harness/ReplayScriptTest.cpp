/*
 * Tests ReplayScript, which reads text whose lines are a frame number, an action and its
 * arguments, and the name tables of EventNames. The script tests cover comments, blank lines and
 * tabs; actions sorted by frame while keeping file order within a frame; errors named as
 * "file:line: reason" with no actions kept; and load's handling of a byte order mark, missing
 * files, folders, devices, pipes and files over the size cap. The last test checks that each key
 * and gamepad button code maps to its name and back.
 */
#include "tessel/harness/ReplayScript.h"
#include "support/TempDirectory.h"
#include "tessel/core/FileSystem.h"
#include "tessel/events/EventNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tessel;

TEST(ReplayScript, ReadsEveryActionWithCommentsAndBlankLines)
{
    const char* text = "# frame  action  arguments\n"
                       "\n"
                       "12 key-down SPACE   # jump\n"
                       "20\tkey-up SPACE\n"
                       "30 mouse-down LEFT 400 300\n"
                       "31 mouse-up RIGHT 400.5 300\n"
                       "32 mouse-move 410 -3\n"
                       "40 gamepad-connect 0\n"
                       "41 gamepad-button 3 BUTTON_A 1\n"
                       "42 gamepad-disconnect 0\n"
                       "50 screenshot shot.png\n"
                       "900 quit\n";
    ReplayScript script;
    // The second argument is the name put before the line number in errors.
    ASSERT_TRUE(script.parse(text, "test.replay")) << script.getError();
    const auto& actions = script.getActions();
    ASSERT_EQ(actions.size(), 10U);

    EXPECT_EQ(actions[0].frame, 12U);
    EXPECT_EQ(actions[0].type, ReplayActionType::KEY_DOWN);
    EXPECT_EQ(actions[0].key, KeyboardKey::SPACE);
    EXPECT_EQ(actions[0].line, 3U);
    EXPECT_EQ(actions[1].type, ReplayActionType::KEY_UP);
    EXPECT_EQ(actions[2].mouseButton, MouseButton::LEFT);
    // Mouse coordinates are read as floats, so 400.5 is taken as well.
    EXPECT_FLOAT_EQ(actions[2].position.x, 400.0F);
    EXPECT_FLOAT_EQ(actions[2].position.y, 300.0F);
    EXPECT_EQ(actions[3].mouseButton, MouseButton::RIGHT);
    EXPECT_FLOAT_EQ(actions[3].position.x, 400.5F);
    // Negative coordinates are accepted for mouse-move.
    EXPECT_FLOAT_EQ(actions[4].position.y, -3.0F);
    EXPECT_EQ(actions[5].type, ReplayActionType::GAMEPAD_CONNECT);
    // Gamepad index 3 is accepted; 4 and -1 are refused below.
    EXPECT_EQ(actions[6].gamepad, 3U);
    EXPECT_EQ(actions[6].gamepadButton, GamepadButton::BUTTON_A);
    // pressed is 1 for down; 0 is the only other value taken.
    EXPECT_TRUE(actions[6].pressed);
    EXPECT_EQ(actions[7].type, ReplayActionType::GAMEPAD_DISCONNECT);
    EXPECT_EQ(actions[8].file, "shot.png");
    EXPECT_EQ(actions[9].type, ReplayActionType::QUIT);
    EXPECT_EQ(actions[9].frame, 900U);
}

TEST(ReplayScript, OrdersByFrameKeepingTheOrderWithinAFrame)
{
    ReplayScript script;
    // Frame 2 comes first, and the two frame 5 actions stay in their file order: down then up.
    ASSERT_TRUE(script.parse("5 key-down B\n2 key-down A\n5 key-up B\n", "order"));
    const auto& actions = script.getActions();
    ASSERT_EQ(actions.size(), 3U);
    EXPECT_EQ(actions[0].key, KeyboardKey::A);
    EXPECT_EQ(actions[1].type, ReplayActionType::KEY_DOWN);
    EXPECT_EQ(actions[2].type, ReplayActionType::KEY_UP);
}

TEST(ReplayScript, MalformedLinesAreNamedByTheirNumber)
{
    struct BadCase
    {
        const char* line;
        const char* reason;
    };
    // Each case names a bad line and a piece of the message it must give.
    const BadCase cases[] = {
        {"x key-down SPACE", "is not a frame number"},
        {"0 key-down SPACE", "is not a frame number"},
        {"-3 key-down SPACE", "is not a frame number"},
        {"12", "an action must follow"},
        {"12 jump SPACE", "unknown action 'jump'"},
        {"12 key-down", "expected 'key-down KEY'"},
        {"12 key-down SPACE SPACE", "expected 'key-down KEY'"},
        {"12 key-down space", "unknown key 'space'"},
        {"12 key-down NONE", "unknown key 'NONE'"},
        {"30 mouse-down LEFT 400", "expected 'mouse-down BUTTON X Y'"},
        {"30 mouse-down WHEEL 400 300", "unknown mouse button"},
        {"30 mouse-down LEFT 400 3x0", "two numbers"},
        {"32 mouse-move nan 300", "two numbers"},
        {"40 gamepad-connect 4", "gamepad index"},
        {"40 gamepad-connect -1", "gamepad index"},
        {"41 gamepad-button 0 BUTTON_Z 1", "unknown gamepad button"},
        {"41 gamepad-button 0 BUTTON_A 2", "pressed must be 1 or 0"},
        {"50 screenshot", "expected 'screenshot FILE'"},
        {"900 quit now", "expected 'quit'"},
    };
    for (const BadCase& c : cases)
    {
        ReplayScript script;
        const std::string text = std::string("# header\n1 key-down A\n") + c.line + "\n99 quit\n";
        EXPECT_FALSE(script.parse(text, "bad.replay")) << c.line;
        EXPECT_EQ(script.getErrorLine(), 3U) << c.line;
        EXPECT_NE(script.getError().find("bad.replay:3: "), std::string::npos) << script.getError();
        EXPECT_NE(script.getError().find(c.reason), std::string::npos) << script.getError();
        EXPECT_TRUE(script.getActions().empty()) << "no half-read script is played";
    }
}

TEST(ReplayScript, LoadsFromDiskAndReportsAMissingFile)
{
    const std::string path = testing::TempDir() + "replay_script_test.replay";
    {
        std::ofstream file(path);
        // Multi-character key names such as KEY_1 are read.
        file << "3 key-down KEY_1\n4 key-up KEY_1\n";
    }
    ReplayScript script;
    ASSERT_TRUE(script.load(path)) << script.getError();
    EXPECT_EQ(script.getActions().size(), 2U);
    std::remove(path.c_str());

    // The same path after the file is removed: load fails and says it cannot open it.
    EXPECT_FALSE(script.load(path));
    EXPECT_NE(script.getError().find("cannot open"), std::string::npos);
}

TEST(ReplayScript, AByteOrderMarkIsReadAsIfItWereNotThere)
{
    testing_support::TempDirectory folder;
    // The literal is split so that '3' is not read as part of the \xBF escape; the line endings
    // are CRLF, and they are read too.
    const std::string path = folder.writeFile("bom.replay", "\xEF\xBB\xBF"
                                                            "3 key-down SPACE\r\n4 quit\r\n");
    ReplayScript script;
    ASSERT_TRUE(script.load(path)) << script.getError();
    ASSERT_EQ(script.getActions().size(), 2U);
    EXPECT_EQ(script.getActions()[0].frame, 3U);
    EXPECT_EQ(script.getActions()[0].key, KeyboardKey::SPACE);
    // Only at the start: elsewhere the three bytes are what they are.
    EXPECT_FALSE(script.parse("3 key-down SPACE\n\xEF\xBB\xBF"
                              "4 quit\n",
                              "middle.replay"));
    EXPECT_EQ(script.getErrorLine(), 2U);
}

// Only regular files of bounded size are read: a device or a pipe could give endless bytes or none.
TEST(ReplayScript, RefusesFoldersDevicesPipesAndFilesOverTheCap)
{
    testing_support::TempDirectory folder;
    // "1 quit #" is 8 bytes, so this file is exactly MAX_FILE_BYTES long and the next one is one
    // byte over.
    const std::string atCap =
        folder.writeFile("at-cap.replay", "1 quit #" + std::string(ReplayScript::MAX_FILE_BYTES - 8, '.'));
    const std::string overCap =
        folder.writeFile("over-cap.replay", "1 quit #" + std::string(ReplayScript::MAX_FILE_BYTES - 7, '.'));
    ReplayScript script;
    ASSERT_TRUE(script.load(atCap)) << script.getError();
    EXPECT_EQ(script.getActions().size(), 1U);

    struct Case
    {
        std::string path;
        std::string error;
    };
    std::vector<Case> cases = {
        {overCap, "over-cap.replay:0: is larger than the 16 MiB a replay file may have"},
        {folder.path(), ":0: is a folder, not a replay file"},
        {folder.path() + tessel::DIRECTORY_SEPARATOR + "missing.replay",
         "missing.replay:0: cannot open the replay file: it does not exist"},
    };
#ifndef _WIN32
    // /dev/zero gives bytes without end; it must be refused as not a regular file.
    cases.push_back({"/dev/zero", "/dev/zero:0: is not a regular file (a device or a pipe)"});
    const std::string fifo = folder.path() + "/input.fifo";
    // Makes a named pipe, with read and write for the owner only.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({fifo, "input.fifo:0: is not a regular file (a device or a pipe)"});
#endif
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        ASSERT_FALSE(script.load(c.path));
        EXPECT_NE(script.getError().find(c.error), std::string::npos) << script.getError();
        // A refused load leaves no actions, even though the load before it had one.
        EXPECT_TRUE(script.getActions().empty());
    }
}

TEST(EventNames, EveryCodeRoundTripsThroughItsName)
{
    // Every code from 0 below KEY_COUNT must map to a name and back to itself.
    for (int i = 0; i < static_cast<int>(KeyboardKey::KEY_COUNT); ++i)
    {
        const auto key = static_cast<KeyboardKey>(i);
        EXPECT_EQ(keyboardKeyFromName(keyboardKeyName(key)), key) << i;
    }
    for (int i = 0; i < static_cast<int>(GamepadButton::COUNT); ++i)
    {
        const auto button = static_cast<GamepadButton>(i);
        EXPECT_EQ(gamepadButtonFromName(gamepadButtonName(button)), button) << i;
    }
    EXPECT_STREQ(keyboardKeyName(KeyboardKey::SPACE), "SPACE");
    EXPECT_STREQ(keyboardKeyName(KeyboardKey::OEM_102), "OEM_102");
    EXPECT_STREQ(keyboardKeyName(static_cast<KeyboardKey>(500)), "");
    // Mouse button names are read the same way, X2 included.
    EXPECT_EQ(mouseButtonFromName("X2"), MouseButton::X2);
}
