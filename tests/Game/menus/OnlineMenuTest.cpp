/*
 * Exercises the online screens: the main menu's Online entry, the host and join screens, the join
 * screen's address field, and joining and leaving races over loopback. An Input names a key or a
 * pad button, so one table of presses can be replayed by keys, d-pad or stick, and each table row
 * runs as its own parameterized test. The application's race, read through theRace, is serviced by
 * engine frames; a second RaceSession that plays the other side is serviced by runUntil between
 * frames. Tests that need networking skip, or expect the refusal message, when NetLink reports it
 * unavailable.
 */
#include "menus/OnlineMenu.h"
#include "menus/AddressField.h"
#include "menus/HostMenu.h"
#include "menus/JoinMenu.h"
#include "menus/LevelMenu.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "online/NetLink.h"
#include "online/RaceSession.h"
#include "races/RaceLobby.h"
#include "support/GameFixture.h"
#include "support/MenuInput.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;
using testing_support::currentScene;
using testing_support::pressKey;
using testing_support::pressPad;

namespace
{
// Loopback answers within milliseconds, and a join nobody answers gives up within seconds: this
// many frames of a millisecond's nap only keep a broken link from hanging the test.
constexpr int MOST_FRAMES = 20000;

std::string caption(const std::shared_ptr<tessel::gui::Button>& button)
{
    // An empty string when the button or its label is missing, so a missing focus compares unequal
    // instead of dereferencing null.
    return button && button->getLabel() ? button->getLabel()->getText() : "";
}

template <typename SceneType> std::shared_ptr<SceneType> current()
{
    return std::dynamic_pointer_cast<SceneType>(currentScene());
}

// One press of a key or a pad button, as the platform sends it.
struct Input
{
    // Chooses which of the two fields below a press sends; the other one is filler.
    bool pad;
    KeyboardKey key;
    GamepadButton button;
};

Input key(KeyboardKey key)
{
    // BUTTON_A is filler and never sent, as pad is false.
    return {false, key, GamepadButton::BUTTON_A};
}

Input pad(GamepadButton button)
{
    // NONE is filler and never sent, as pad is true.
    return {true, KeyboardKey::NONE, button};
}

void press(const Input& input)
{
    if (input.pad)
        pressPad(input.button);
    else
        pressKey(input.key);
}

class OnlineMenuTest : public testing_support::GameFixture
{
protected:
    static std::shared_ptr<MainMenu> openMainMenu()
    {
        tessel::theEngine().getSceneManager()->setScene(MainMenu::create());
        // Drawn once so the menu's buttons exist before the test reads or presses them.
        currentScene()->draw();
        return current<MainMenu>();
    }

    static std::shared_ptr<JoinMenu> openJoinMenu()
    {
        tessel::theEngine().getSceneManager()->setScene(JoinMenu::create());
        return current<JoinMenu>();
    }

    // Runs whole frames (the application services the race in each) until `done`, or gives up.
    static bool runUntil(const std::function<bool()>& done, RaceSession* other = nullptr)
    {
        // `done` is tested before each frame and once more after the last, so a condition already
        // met costs no frame.
        for (int frame = 0; frame < MOST_FRAMES; ++frame)
        {
            if (done())
                return true;
            tessel::theEngine().run();
            // The other side of the race is serviced after the application's frame. The 1 ms nap
            // lets loopback traffic arrive, putting the cap at no less than 20 seconds.
            if (other)
                other->service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};

// How a player finds the online races and leaves them: the keys, the d-pad or the stick.
struct Way
{
    const char* name;
    // The five presses a player needs to reach the online screens and leave them.
    Input left, up, down, activate, back;
};

// Keys activate with Return and back with Escape; the d-pad uses START and B; the stick uses A and
// BACK.
const Way WAYS[] = {
    {"Keys", key(KeyboardKey::LEFT), key(KeyboardKey::UP), key(KeyboardKey::DOWN), key(KeyboardKey::RETURN),
     key(KeyboardKey::ESCAPE)},
    {"DPad", pad(GamepadButton::DPAD_LEFT), pad(GamepadButton::DPAD_UP), pad(GamepadButton::DPAD_DOWN),
     pad(GamepadButton::START), pad(GamepadButton::BUTTON_B)},
    {"StickAndBack", pad(GamepadButton::LEFT_STICK_LEFT), pad(GamepadButton::LEFT_STICK_UP),
     pad(GamepadButton::LEFT_STICK_DOWN), pad(GamepadButton::BUTTON_A), pad(GamepadButton::BACK)},
};

class OnlineWayTest : public OnlineMenuTest, public testing::WithParamInterface<Way>
{
};
} // namespace

TEST_P(OnlineWayTest, OnlineSitsAboveFullscreenAndLeadsToHostJoinAndBack)
{
    const Way& way = GetParam();
    // Each screen is let go of before the next opens: a screen kept alive would still take the presses.
    {
        const auto mainMenu = openMainMenu();
        ASSERT_TRUE(mainMenu);
        // Without networking the main menu has no Online entry, and the test ends there.
        if (!NetLink::isAvailable())
        {
            EXPECT_FALSE(mainMenu->getOnlineButton()) << "a build without races has no Online entry";
            return;
        }
        ASSERT_TRUE(mainMenu->getOnlineButton());
        press(way.left);
        // Left from the starting focus reaches Fullscreen, and Up from there reaches Online.
        EXPECT_EQ(caption(mainMenu->getFocus().getFocused()), "Fullscreen");
        press(way.up);
        EXPECT_EQ(caption(mainMenu->getFocus().getFocused()), "Online");
    }
    // The A button belongs to the main menu's first level: the pad reaches Online by START only.
    press(way.activate.pad ? pad(GamepadButton::START) : way.activate);
    {
        const auto onlineMenu = current<OnlineMenu>();
        ASSERT_TRUE(onlineMenu);
        EXPECT_EQ(caption(onlineMenu->getFocus().getFocused()), "Host a race");
        press(way.down);
        EXPECT_EQ(caption(onlineMenu->getFocus().getFocused()), "Join a race");
        press(way.down);
        EXPECT_EQ(caption(onlineMenu->getFocus().getFocused()), "Back");
        // Up from Back returns the focus to "Join a race", which the activate press below opens.
        press(way.up);
    }
    press(way.activate);
    ASSERT_TRUE(current<JoinMenu>());
    EXPECT_FALSE(theRace) << "the join screen joins nothing before it is asked to";

    // The first back press leaves the join screen for the online menu, the second reaches the main
    // menu.
    press(way.back);
    ASSERT_TRUE(current<OnlineMenu>());
    press(way.back);
    EXPECT_TRUE(current<MainMenu>());
}

// Names each instance after its way, such as OnlineWayTest.Ways/DPad.
INSTANTIATE_TEST_SUITE_P(Ways, OnlineWayTest, testing::ValuesIn(WAYS),
                         [](const testing::TestParamInfo<Way>& info)
                         { return std::string(info.param.name); });

TEST_F(OnlineMenuTest, HostScreenTellsThePortShowsWhoJoinsAndBackLeavesTheRace)
{
    if (!NetLink::isAvailable())
        GTEST_SKIP() << "a build without online races";
    tessel::theEngine().getSceneManager()->setScene(OnlineMenu::create());
    // The online menu's first focus is "Host a race", so Return opens the host screen and starts a
    // hosted race.
    pressKey(KeyboardKey::RETURN);
    ASSERT_TRUE(current<HostMenu>());
    ASSERT_TRUE(theRace);
    ASSERT_TRUE(theRace->isHost());
    const uint16_t port = theRace->getPort();
    ASSERT_NE(port, 0U);
    const std::string portText = " port " + std::to_string(port);
    const auto lines = current<HostMenu>()->getLines();
    ASSERT_EQ(lines.size(), 2U);
    // The first line starts with the first local address and ends with " port N" for the race's
    // port.
    EXPECT_EQ(lines[0].rfind("Tell your friends: " + NetLink::localAddresses().front(), 0), 0U) << lines[0];
    EXPECT_EQ(lines[0].substr(lines[0].size() - portText.size()), portText) << lines[0];
    EXPECT_EQ(lines[1], theRace->getLocalName() + " (you)");
    EXPECT_EQ(caption(current<HostMenu>()->getFocus().getFocused()), "Pick a level");

    // A friend joins from elsewhere: a second session of its own, serviced between the frames.
    auto friendSession = RaceSession::join("127.0.0.1", port, "Bob", nullptr);
    // Joins the hosted race over loopback as Bob, from a session this test services itself.
    ASSERT_TRUE(friendSession);
    // Waits until Bob's join shows as a third line on the host screen.
    ASSERT_TRUE(runUntil([] { return current<HostMenu>()->getLines().size() == 3; }, friendSession.get()));
    const auto withFriend = current<HostMenu>()->getLines();
    EXPECT_EQ(withFriend[2], "Bob");

    // Picking a level and coming back keeps the race and the friend in it.
    pressKey(KeyboardKey::RETURN);
    // Escape from the level list keeps the same race: the port and the lines are unchanged.
    ASSERT_TRUE(current<LevelMenu>());
    pressKey(KeyboardKey::ESCAPE);
    ASSERT_TRUE(current<HostMenu>());
    ASSERT_TRUE(theRace);
    EXPECT_EQ(theRace->getPort(), port);
    EXPECT_EQ(current<HostMenu>()->getLines(), withFriend);

    // Leaving: the race ends here, and the friend hears of it.
    pressPad(GamepadButton::BUTTON_B);
    // B on the host screen ends the race here and goes back to the online menu.
    EXPECT_TRUE(current<OnlineMenu>());
    EXPECT_FALSE(theRace);
    // The friend's session is serviced until it hears the host left.
    ASSERT_TRUE(runUntil([&] { return friendSession->getEnding() != RaceSession::Ending::NONE; },
                         friendSession.get()));
    EXPECT_EQ(friendSession->getEndingMessage(), "The host left");
}

// A sequence of presses on the join screen, from its first address, and the text it leaves.
struct Typing
{
    const char* name;
    std::vector<Input> presses;
    const char* text;
    std::size_t cursor;
};

std::vector<Input> repeated(const Input& input, int times)
{
    // `times` copies of one press.
    return std::vector<Input>(static_cast<std::size_t>(times), input);
}

// Joins two press lists end to end, so tables can combine repeated presses with typed ones.
std::vector<Input> operator+(std::vector<Input> first, const std::vector<Input>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Typing TYPINGS[] = {
    {"StartsWithThisMachine", {}, "127.0.0.1", 9},
    {"KeysTypeAColonAndAPort",
     {key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_7), key(KeyboardKey::NUMPAD_7)},
     "127.0.0.1:77",
     12},
    {"BackspaceDeletesBeforeTheCursor", repeated(key(KeyboardKey::BACKSPACE), 3), "127.0.", 6},
    {"ClearedAndANameTyped",
     repeated(key(KeyboardKey::BACKSPACE), 12) +
         std::vector<Input>{key(KeyboardKey::H), key(KeyboardKey::O), key(KeyboardKey::S),
                            key(KeyboardKey::T), key(KeyboardKey::MINUS), key(KeyboardKey::KEY_2),
                            key(KeyboardKey::PERIOD), key(KeyboardKey::L), key(KeyboardKey::A),
                            key(KeyboardKey::N)},
     "host-2.lan", 10},
    {"KeysOutsideAnAddressTypeNothing",
     {key(KeyboardKey::SPACE), key(KeyboardKey::TAB), key(KeyboardKey::COMMA), key(KeyboardKey::F1),
      key(KeyboardKey::OEM_2)},
     "127.0.0.1",
     9},
    {"TypingGoesInAtTheCursor",
     {key(KeyboardKey::LEFT), key(KeyboardKey::LEFT), key(KeyboardKey::KEY_5), key(KeyboardKey::BACKSPACE),
      key(KeyboardKey::BACKSPACE), key(KeyboardKey::DECIMAL)},
     "127.0...1",
     7},
    {"PadUpPastTheEndAddsTheFirstCharacter",
     {pad(GamepadButton::DPAD_UP), pad(GamepadButton::DPAD_UP)},
     "127.0.0.11",
     9},
    {"PadDownPastTheEndAddsTheLastCharacter", {pad(GamepadButton::DPAD_DOWN)}, "127.0.0.1-", 9},
    {"PadSpellsAColonAndAPort",
     repeated(pad(GamepadButton::DPAD_UP), 12) + std::vector<Input>{pad(GamepadButton::DPAD_RIGHT)} +
         repeated(pad(GamepadButton::DPAD_UP), 8),
     "127.0.0.1:7", 10},
    {"PadLeftAndUpChangeADigit",
     {pad(GamepadButton::DPAD_LEFT), pad(GamepadButton::DPAD_UP)},
     "127.0.0.2",
     8},
    {"PadDownWrapsFromTheFirstCharacter",
     {pad(GamepadButton::DPAD_LEFT), pad(GamepadButton::DPAD_LEFT), pad(GamepadButton::DPAD_LEFT),
      pad(GamepadButton::DPAD_DOWN), pad(GamepadButton::DPAD_DOWN)},
     "127.0.z.1",
     6},
    {"PadLeftStopsAtTheStart",
     repeated(pad(GamepadButton::DPAD_LEFT), 20) + std::vector<Input>{pad(GamepadButton::DPAD_UP)},
     "227.0.0.1", 0},
    {"PadRightStopsPastTheEnd",
     repeated(pad(GamepadButton::DPAD_RIGHT), 5) + std::vector<Input>{pad(GamepadButton::DPAD_UP)},
     "127.0.0.10", 9},
    {"ArrowKeysSteerAsThePadDoes", {key(KeyboardKey::LEFT), key(KeyboardKey::DOWN)}, "127.0.0.0", 8},
    {"TheStickSteersToo",
     {pad(GamepadButton::LEFT_STICK_LEFT), pad(GamepadButton::LEFT_STICK_UP)},
     "127.0.0.2",
     8},
};

class JoinTypingTest : public OnlineMenuTest, public testing::WithParamInterface<Typing>
{
};

TEST_P(JoinTypingTest, PressesLeaveTheirText)
{
    const Typing& typing = GetParam();
    const auto menu = openJoinMenu();
    ASSERT_TRUE(menu);
    for (const Input& input : typing.presses)
        press(input);
    EXPECT_EQ(menu->getField().getText(), typing.text);
    EXPECT_EQ(menu->getField().getCursor(), typing.cursor);
    // The label is the field's own withCursor text, so the screen never shows a stale value.
    EXPECT_EQ(menu->getFieldLabel()->getText(), menu->getField().withCursor())
        << "the screen shows the field";
    EXPECT_EQ(current<JoinMenu>(), menu) << "typing never leaves the screen";
    EXPECT_FALSE(theRace);
}

INSTANTIATE_TEST_SUITE_P(Presses, JoinTypingTest, testing::ValuesIn(TYPINGS),
                         [](const testing::TestParamInfo<Typing>& info)
                         { return std::string(info.param.name); });

TEST_F(OnlineMenuTest, FieldShowsItsCursorAndKeepsToItsLength)
{
    AddressField field("10.0.0.7");
    // The character under the cursor is bracketed; past the end, an empty "[ ]" is.
    EXPECT_EQ(field.withCursor(), "10.0.0.7[ ]");
    field.moveLeft();
    EXPECT_EQ(field.withCursor(), "10.0.0.[7]");
    // setText cuts the text to MAX_LENGTH, and type then refuses a character.
    field.setText(std::string(AddressField::MAX_LENGTH + 10, 'a'));
    EXPECT_EQ(field.getText().size(), AddressField::MAX_LENGTH);
    EXPECT_FALSE(field.type('b'));
    field.turn(1);
    EXPECT_EQ(field.getText().size(), AddressField::MAX_LENGTH) << "no place past the end of a full field";
    // Characters outside an address (here ';' and the space) are dropped by setText.
    field.setText("a;b c");
    EXPECT_EQ(field.getText(), "abc") << "only what an address is made of";
}

// Addresses that no host has: the reason shows on the join screen, which stays.
struct BadAddress
{
    const char* name;
    std::vector<Input> presses;
    const char* reason;
};

const BadAddress BAD_ADDRESSES[] = {
    {"Empty", repeated(key(KeyboardKey::BACKSPACE), 9), "\"\" is not an address: type HOST or HOST:PORT"},
    {"NoHostBeforeThePort",
     repeated(key(KeyboardKey::BACKSPACE), 9) +
         std::vector<Input>{key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_1)},
     "\":1\" is not an address: type HOST or HOST:PORT"},
    {"PortZero",
     {key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_0)},
     "\"127.0.0.1:0\" is not an address: type HOST or HOST:PORT"},
    {"PortBeyondTheLast",
     {key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_7), key(KeyboardKey::KEY_7), key(KeyboardKey::KEY_7),
      key(KeyboardKey::KEY_7), key(KeyboardKey::KEY_7)},
     "\"127.0.0.1:77777\" is not an address: type HOST or HOST:PORT"},
    {"TwoPorts",
     {key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_1), key(KeyboardKey::OEM_1), key(KeyboardKey::KEY_2)},
     "\"127.0.0.1:1:2\" is not an address: type HOST or HOST:PORT"},
};

class JoinBadAddressTest : public OnlineMenuTest, public testing::WithParamInterface<BadAddress>
{
};

TEST_P(JoinBadAddressTest, EnterShowsWhyAndStays)
{
    const BadAddress& bad = GetParam();
    const auto menu = openJoinMenu();
    ASSERT_TRUE(menu);
    for (const Input& input : bad.presses)
        press(input);
    // No reason shows before Return.
    EXPECT_EQ(menu->getReason(), "");
    pressKey(KeyboardKey::RETURN);
    EXPECT_EQ(current<JoinMenu>(), menu);
    EXPECT_FALSE(theRace);
    // Without networking, every address gets the same refusal.
    EXPECT_EQ(menu->getReason(), NetLink::isAvailable() ? bad.reason : "Online races are not in this build");
}

INSTANTIATE_TEST_SUITE_P(Addresses, JoinBadAddressTest, testing::ValuesIn(BAD_ADDRESSES),
                         [](const testing::TestParamInfo<BadAddress>& info)
                         { return std::string(info.param.name); });

TEST_F(OnlineMenuTest, JoiningByPadOpensTheLobbyAndTheAddressIsOfferedAgain)
{
    if (!NetLink::isAvailable())
        GTEST_SKIP() << "a build without online races";
    // A host in this process on port 0, then asked for its real port.
    auto host = RaceSession::host(0, "Ann");
    ASSERT_TRUE(host);
    const std::string address = "127.0.0.1:" + std::to_string(host->getPort());
    auto menu = openJoinMenu();
    ASSERT_TRUE(menu);
    // Spelled with the d-pad past the end of "127.0.0.1": the first press up adds the alphabet's
    // first character, the others turn it on to the one wanted; right moves on to the next place.
    for (const char character : address.substr(9))
    {
        pressPad(GamepadButton::DPAD_UP);
        // One Up for each place between ALPHABET's first character and the wanted one.
        for (const char* letter = AddressField::ALPHABET; *letter != character; ++letter)
            pressPad(GamepadButton::DPAD_UP);
        pressPad(GamepadButton::DPAD_RIGHT);
    }
    ASSERT_EQ(menu->getField().getText(), address);
    // The join screen is let go of so it does not outlive the change to the lobby.
    menu.reset();
    // A on the join screen joins the typed address and opens the lobby.
    pressPad(GamepadButton::BUTTON_A);
    ASSERT_TRUE(current<RaceLobby>());
    ASSERT_TRUE(theRace);
    // Services the host until the joining side sees both members.
    ASSERT_TRUE(runUntil([&] { return theRace && theRace->getMembers().size() == 2; }, host.get()));
    EXPECT_EQ(host->getMembers().size(), 2U);

    // Leaving from the lobby goes back to the join screen, which offers the same host again.
    pressKey(KeyboardKey::ESCAPE);
    // Frames run until leaving reaches the join screen, which keeps the address and clears the
    // reason.
    ASSERT_TRUE(runUntil([] { return current<JoinMenu>() != nullptr; }, host.get()));
    EXPECT_EQ(current<JoinMenu>()->getField().getText(), address);
    EXPECT_EQ(current<JoinMenu>()->getReason(), "");
    EXPECT_FALSE(theRace);
}

TEST_F(OnlineMenuTest, AHostThatNeverAnswersSendsThePlayerBackToTheJoinScreenWithWhy)
{
    if (!NetLink::isAvailable())
        GTEST_SKIP() << "a build without online races";
    // A port that was free a moment ago: nobody listens there now.
    uint16_t port = 0;
    {
        // The host is gone when this block ends, leaving its port unanswered.
        const auto gone = RaceSession::host(0, "Gone");
        ASSERT_TRUE(gone);
        port = gone->getPort();
    }
    const std::string address = "127.0.0.1:" + std::to_string(port);
    ASSERT_TRUE(openJoinMenu());
    pressKey(KeyboardKey::OEM_1);
    // Each digit's key is KEY_0 plus the digit, which relies on KEY_0 to KEY_9 being consecutive.
    for (const char digit : std::to_string(port))
        pressKey(static_cast<KeyboardKey>(static_cast<int>(KeyboardKey::KEY_0) + (digit - '0')));
    pressKey(KeyboardKey::RETURN);
    // The lobby shows first, while the join waits for an answer.
    ASSERT_TRUE(current<RaceLobby>());

    // No other session is serviced: frames run until the join gives up and the join screen
    // returns.
    ASSERT_TRUE(runUntil([] { return current<JoinMenu>() != nullptr; }));
    const auto back = current<JoinMenu>();
    EXPECT_EQ(back->getReason(), "Could not reach the host");
    EXPECT_EQ(back->getField().getText(), address);
    EXPECT_FALSE(theRace);
}
