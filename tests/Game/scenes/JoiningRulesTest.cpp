/*
 * Checks that each press in a table changes a level the same way whether it arrives as a platform
 * device event or as an action in a race's step bundle. Each case builds a scene from a test level
 * in the case's mode. It joins the earlier presses, puts the scene into one of four states and
 * applies one press. It then reads an Outcome back from the scene and the scene manager and
 * compares it with the expected one. `pressLocally` and `actionOf` turn the same JoiningPress into
 * an event or an Action, and `answersTo` reads the key or button a runner answers to, whatever its
 * controller class.
 */
#include "scenes/JoiningRules.h"
#include "controllers/GamepadController.h"
#include "controllers/KeyboardController.h"
#include "controllers/RaceController.h"
#include "entities/Player.h"
#include "menus/LevelMenu.h"
#include "races/RaceJoining.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "support/EngineFixture.h"
#include "support/TestPaths.h"
#include "support/TestWorld.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/input/Gamepad.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace Grimvale;
using tessel::GamepadButton;
using tessel::KeyboardKey;

// One table of presses, each played through both roads into a level: this machine's devices as
// events, and a race's machine as the actions of a step bundle. Both must join, restart, lead on
// and leave alike; only a race never pauses.
namespace
{
// Packs a pad index and a button into one race action code, and splits it apart again with a
// modulo in `answersTo`.
constexpr int32_t BUTTONS_PER_PAD = static_cast<int32_t>(GamepadButton::COUNT);

// A repeated press becomes KEY_REPEATED on the local road and ActionKind::REPEAT in a race.
JoiningPress key(KeyboardKey code, bool repeated = false)
{
    return JoiningPress{ControllerKind::KEYBOARD, static_cast<int32_t>(code), repeated};
}

// `repeated` takes its default, so a pad press is always a plain press on both roads.
JoiningPress button(GamepadButton code)
{
    return JoiningPress{ControllerKind::GAMEPAD, static_cast<int32_t>(code)};
}

// Mouse and touch presses carry no code; both roads send a fixed left button or touch instead.
const JoiningPress MOUSE{ControllerKind::MOUSE};
const JoiningPress TOUCH{ControllerKind::TOUCH};

// What the level is doing when the press comes.
enum class Before
{
    PLAY,
    EVERYONE_DOWN,
    // The scene is finished with no steps run since, so `canContinue` has not yet been reached.
    JUST_FINISHED,
    // `bringAbout` runs CONTINUE_DELAY_STEPS fixed steps after finishing and asserts that
    // `canContinue` then holds.
    FINISHED_A_SECOND_AGO
};

// What a press did, as the player sees it.
struct Outcome
{
    // Number of players in the scene after the press.
    std::size_t runners = 0;
    // The newest runner's device and the key or button it answers to (0: any of them).
    ControllerKind newestDevice = ControllerKind::BUTTON;
    int32_t newestAnswersTo = 0;
    bool firstRunnerPressed = false;
    // Defaults to true, so `nobody()` and `runners()` expect the level still running unless a case
    // changes it.
    bool running = true;
    bool paused = false;
    // True when the scene has a next level set.
    bool leadsOn = false;
    // True when the scene manager's current scene has become a LevelMenu.
    bool leftForLevelMenu = false;

    // Compares all eight fields. A new field must be added here and to PrintTo, or it is neither
    // checked nor shown.
    bool operator==(const Outcome& other) const
    {
        return std::tie(runners, newestDevice, newestAnswersTo, firstRunnerPressed, running, paused, leadsOn,
                        leftForLevelMenu) ==
               std::tie(other.runners, other.newestDevice, other.newestAnswersTo, other.firstRunnerPressed,
                        other.running, other.paused, other.leadsOn, other.leftForLevelMenu);
    }
};

// GoogleTest finds this overload by name to print outcomes in EXPECT_EQ failures. The device
// prints as its integer value.
void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << "{runners " << outcome.runners << ", newest device " << static_cast<int>(outcome.newestDevice)
         << " answering " << outcome.newestAnswersTo << (outcome.firstRunnerPressed ? ", first pressed" : "")
         << (outcome.running ? ", running" : ", waiting") << (outcome.paused ? ", paused" : "")
         << (outcome.leadsOn ? ", leads on" : "") << (outcome.leftForLevelMenu ? ", left" : "") << "}";
}

// Leaves running true and the other flags false, which is the expected state of a level still in
// play.
Outcome runners(std::size_t count, ControllerKind device, int32_t answersTo, bool firstPressed = false)
{
    Outcome outcome;
    outcome.runners = count;
    outcome.newestDevice = device;
    outcome.newestAnswersTo = answersTo;
    outcome.firstRunnerPressed = firstPressed;
    return outcome;
}

Outcome nobody()
{
    return Outcome{};
}

// Works on a copy, so a lambda can flip one flag on a base outcome. For example, with(nobody(),
// paused = true) gives zero runners, running and paused.
template <typename Change> Outcome with(Outcome outcome, Change change)
{
    change(outcome);
    return outcome;
}

constexpr auto SPACE = static_cast<int32_t>(KeyboardKey::SPACE);
constexpr auto KEY_A = static_cast<int32_t>(KeyboardKey::A);
constexpr auto PAD_A = static_cast<int32_t>(GamepadButton::BUTTON_A);

// Each press in `joinedBefore` must add exactly one player; the test asserts this before setting
// up `before`.
struct JoiningCase
{
    const char* name;
    GameMode mode;
    std::vector<JoiningPress> joinedBefore;
    Before before;
    JoiningPress press;
    Outcome expected;
};

// One case traced: in OtherKeyHeldUntilItRepeatsJoins, SPACE joins one runner, then a repeated A
// adds a second. The expected outcome is 2 runners, KEYBOARD and KEY_A, with the first runner not
// pressed.
const JoiningCase CASES[] = {
    {"KeyJoinsOnItsOwnKey",
     GameMode::OWN_BUTTON,
     {},
     Before::PLAY,
     key(KeyboardKey::SPACE),
     runners(1, ControllerKind::KEYBOARD, SPACE)},
    {"AnyButtonModeRunnerAnswersEveryKey",
     GameMode::ANY_BUTTON,
     {},
     Before::PLAY,
     key(KeyboardKey::SPACE),
     runners(1, ControllerKind::KEYBOARD, 0)},
    {"OwnKeyPressesItsRunner",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::SPACE),
     runners(1, ControllerKind::KEYBOARD, SPACE, true)},
    {"OtherKeyWhileSomeoneRunsJoinsNobody",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::A),
     runners(1, ControllerKind::KEYBOARD, SPACE)},
    {"OtherKeyHeldUntilItRepeatsJoins",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::A, true),
     runners(2, ControllerKind::KEYBOARD, KEY_A)},
    {"OwnKeyHeldJoinsNobody",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::SPACE, true),
     runners(1, ControllerKind::KEYBOARD, SPACE)},
    {"AnyKeyRunnerTakesOtherKeys",
     GameMode::ANY_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::A),
     runners(1, ControllerKind::KEYBOARD, 0, true)},
    {"MouseJoins", GameMode::OWN_BUTTON, {}, Before::PLAY, MOUSE, runners(1, ControllerKind::MOUSE, 0)},
    {"MouseJoinsOnce",
     GameMode::OWN_BUTTON,
     {MOUSE},
     Before::PLAY,
     MOUSE,
     runners(1, ControllerKind::MOUSE, 0, true)},
    {"TouchJoinsOnce",
     GameMode::OWN_BUTTON,
     {TOUCH},
     Before::PLAY,
     TOUCH,
     runners(1, ControllerKind::TOUCH, 0, true)},
    {"FaceButtonJoinsOnItsButton",
     GameMode::OWN_BUTTON,
     {},
     Before::PLAY,
     button(GamepadButton::BUTTON_A),
     runners(1, ControllerKind::GAMEPAD, PAD_A)},
    {"AnyButtonModePadRunnerTakesTheDefaultButtons",
     GameMode::ANY_BUTTON,
     {},
     Before::PLAY,
     button(GamepadButton::BUTTON_Y),
     runners(1, ControllerKind::GAMEPAD, 0)},
    {"OtherPadButtonsJoinNobody",
     GameMode::OWN_BUTTON,
     {},
     Before::PLAY,
     button(GamepadButton::DPAD_UP),
     nobody()},
    {"OnePadRunnerOnly",
     GameMode::OWN_BUTTON,
     {button(GamepadButton::BUTTON_A)},
     Before::PLAY,
     button(GamepadButton::BUTTON_B),
     runners(1, ControllerKind::GAMEPAD, PAD_A)},
    {"StartPausesALocalLevelOnly",
     GameMode::OWN_BUTTON,
     {},
     Before::PLAY,
     button(GamepadButton::START),
     with(nobody(), [](Outcome& o) { o.paused = true; })},
    {"EscapeLeaves",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::PLAY,
     key(KeyboardKey::ESCAPE),
     with(runners(1, ControllerKind::KEYBOARD, SPACE), [](Outcome& o) { o.leftForLevelMenu = true; })},
    {"OwnKeyAfterEveryoneFellRestarts",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::EVERYONE_DOWN,
     key(KeyboardKey::SPACE),
     runners(1, ControllerKind::KEYBOARD, SPACE, true)},
    {"NewDeviceAfterEveryoneFellRestartsAndJoins",
     GameMode::OWN_BUTTON,
     {key(KeyboardKey::SPACE)},
     Before::EVERYONE_DOWN,
     MOUSE,
     runners(2, ControllerKind::MOUSE, 0)},
    {"FinishScreenTakesPressesForASecond",
     GameMode::OWN_BUTTON,
     {},
     Before::JUST_FINISHED,
     key(KeyboardKey::SPACE),
     nobody()},
    {"PressAfterTheFinishScreensSecondLeadsOn",
     GameMode::OWN_BUTTON,
     {},
     Before::FINISHED_A_SECOND_AGO,
     key(KeyboardKey::SPACE),
     with(nobody(), [](Outcome& o) { o.leadsOn = true; })},
    {"StartOnTheFinishScreenLeadsOn",
     GameMode::OWN_BUTTON,
     {},
     Before::FINISHED_A_SECOND_AGO,
     button(GamepadButton::START),
     with(nobody(), [](Outcome& o) { o.leadsOn = true; })},
    {"BLeavesTheFinishScreenAtOnce",
     GameMode::OWN_BUTTON,
     {},
     Before::JUST_FINISHED,
     button(GamepadButton::BUTTON_B),
     with(nobody(), [](Outcome& o) { o.leftForLevelMenu = true; })},
};

enum class Road
{
    LOCAL_DEVICES,
    RACE
};

// Failures name the case and the road, not the bytes of the parameters.
void PrintTo(const JoiningCase& c, std::ostream* out)
{
    *out << c.name;
}

void PrintTo(Road road, std::ostream* out)
{
    *out << (road == Road::LOCAL_DEVICES ? "local devices" : "race");
}

// Each test gets one (case, road) pair from the parameter tuple.
class JoiningRulesTest : public testing_support::EngineFixture,
                         public testing::WithParamInterface<std::tuple<JoiningCase, Road>>
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Game resources are added only after the engine fixture's own SetUp has run.
        testing_support::addGameResources();
    }

    // Dispatches and then flushes the dispatcher at once, so the scene has handled the press
    // before `press` returns and `outcomeOf` reads it.
    void deliver(const std::shared_ptr<tessel::Event>& event)
    {
        tessel::theEngine().getEventDispatcher()->dispatchEvent(event, nullptr);
        tessel::theEngine().getEventDispatcher()->dispatchEvents();
    }

    // A device's press as the platform hands it over.
    void pressLocally(const JoiningPress& press)
    {
        // The default branch covers GAMEPAD and every other kind, sending a button-down on the
        // fixture's pad.
        switch (press.device)
        {
        case ControllerKind::KEYBOARD:
        {
            auto event = std::make_shared<tessel::KeyboardEvent>();
            event->type = press.repeated ? tessel::KEY_REPEATED : tessel::KEY_PRESSED;
            event->key = static_cast<KeyboardKey>(press.code);
            deliver(event);
            return;
        }
        case ControllerKind::MOUSE:
        {
            auto event = std::make_shared<tessel::MouseEvent>();
            event->type = tessel::MOUSE_PRESSED;
            event->button = tessel::MouseButton::LEFT;
            deliver(event);
            return;
        }
        case ControllerKind::TOUCH:
        {
            auto event = std::make_shared<tessel::TouchEvent>();
            event->type = tessel::TOUCH_STARTED;
            event->touchId = 7;
            deliver(event);
            return;
        }
        default:
        {
            auto event = std::make_shared<tessel::GamepadEvent>();
            event->type = tessel::GAMEPAD_BUTTON;
            // This pad is built with PAD_INDEX, the same index `actionOf` packs into race codes,
            // so both roads name one pad.
            event->gamepad = gamepad;
            event->button = static_cast<GamepadButton>(press.code);
            event->pressed = true;
            deliver(event);
            return;
        }
        }
    }

    // The host's own press as a race's step bundle carries it.
    static Action actionOf(const JoiningPress& press)
    {
        switch (press.device)
        {
        case ControllerKind::KEYBOARD:
            return Action{InputFamily::KEY, press.repeated ? ActionKind::REPEAT : ActionKind::PRESS,
                          press.code};
        case ControllerKind::MOUSE:
            return Action{InputFamily::MOUSE, ActionKind::PRESS,
                          static_cast<int32_t>(tessel::MouseButton::LEFT)};
        case ControllerKind::TOUCH:
            return Action{InputFamily::TOUCH, ActionKind::PRESS, 0};
        default:
            // With PAD_INDEX 0 the code is just the button value. For BUTTON_A it is 0 * COUNT +
            // PAD_A = PAD_A, which `answersTo` turns back into PAD_A with `% BUTTONS_PER_PAD`.
            return Action{InputFamily::GAMEPAD, ActionKind::PRESS, PAD_INDEX * BUTTONS_PER_PAD + press.code};
        }
    }

    // The race road applies the Action through a RaceJoining made over this same scene, with 0 as
    // the first argument of `apply`.
    void press(GameScene& scene, const JoiningPress& joiningPress, Road road)
    {
        if (road == Road::LOCAL_DEVICES)
            pressLocally(joiningPress);
        else
            RaceJoining(scene).apply(0, actionOf(joiningPress));
    }

    static void bringAbout(GameScene& scene, Before before)
    {
        switch (before)
        {
        case Before::PLAY:
            break;
        case Before::EVERYONE_DOWN:
            // Kills every joined runner; the scene must then stop running, which a restart case
            // relies on.
            for (const auto& player : scene.getPlayers())
                player->die();
            ASSERT_FALSE(scene.isRunning());
            break;
        case Before::JUST_FINISHED:
            // Finishing without stepping leaves the finish screen still inside its delay.
            scene.finish();
            break;
        case Before::FINISHED_A_SECOND_AGO:
            scene.finish();
            for (uint32_t i = 0; i < GameScene::CONTINUE_DELAY_STEPS; ++i)
                scene.fixedStep();
            ASSERT_TRUE(scene.canContinue());
            break;
        }
    }

    // Race controllers are checked first and answer with their stored code, reduced to a button
    // for pads. Controllers of any other class answer 0, which the cases use for mouse, touch and
    // any-button runners.
    static int32_t answersTo(const GameController& controller)
    {
        if (const auto* raced = dynamic_cast<const RaceController*>(&controller))
            return controller.getKind() == ControllerKind::GAMEPAD ? raced->getCode() % BUTTONS_PER_PAD
                                                                   : raced->getCode();
        if (const auto* keyboard = dynamic_cast<const KeyboardController*>(&controller))
            return static_cast<int32_t>(keyboard->getKey());
        if (const auto* pad = dynamic_cast<const GamepadController*>(&controller))
            return static_cast<int32_t>(pad->getButton());
        return 0;
    }

    static Outcome outcomeOf(const GameScene& scene)
    {
        Outcome outcome;
        const auto& players = scene.getPlayers();
        outcome.runners = players.size();
        if (!players.empty())
        {
            // The newest runner is the last in the player list, and the first runner is the front.
            const auto& newest = *players.back()->getController();
            outcome.newestDevice = newest.getKind();
            outcome.newestAnswersTo = answersTo(newest);
            // Reads the `pressed` flag of the first runner's controller, which the "own key
            // presses its runner" cases expect set.
            outcome.firstRunnerPressed = players.front()->getController()->pressed;
        }
        outcome.running = scene.isRunning();
        outcome.paused = scene.isPaused();
        outcome.leadsOn = scene.getNextLevel() != nullptr;
        // Leaving is seen by the engine's current scene, not by this scene, so the level must have
        // been set as the current scene.
        outcome.leftForLevelMenu = std::dynamic_pointer_cast<LevelMenu>(
                                       tessel::theEngine().getSceneManager()->getScene()) != nullptr;
        return outcome;
    }

    // Shared by the fixture's pad and `actionOf` so that both roads address the same pad.
    static constexpr int32_t PAD_INDEX = 0;
    std::shared_ptr<tessel::input::Gamepad> gamepad = std::make_shared<tessel::input::Gamepad>(PAD_INDEX);
};

TEST_P(JoiningRulesTest, BothRoadsJoinAndLeadOnAlike)
{
    const auto& [c, road] = GetParam();
    // The level file comes from the test data folder, and the case's GameMode is passed as its
    // integer value.
    const auto scene = GameScene::create(std::make_shared<Game>(
        1, testing_support::testDataFolder() + "/scenes/flow.lvl", static_cast<int32_t>(c.mode)));
    ASSERT_TRUE(scene);
    // The scene becomes current before any press, so Escape or B can replace it with the level
    // menu.
    tessel::theEngine().getSceneManager()->setScene(scene);
    for (const JoiningPress& joining : c.joinedBefore)
        press(*scene, joining, road);
    // Checks that each earlier press joined one runner. For example, MouseJoinsOnce starts from
    // exactly one mouse runner before the second click.
    ASSERT_EQ(scene->getPlayers().size(), c.joinedBefore.size());
    bringAbout(*scene, c.before);

    press(*scene, c.press, road);
    Outcome expected = c.expected;
    // The other machines would run on: a race never pauses.
    expected.paused = expected.paused && road == Road::LOCAL_DEVICES;
    EXPECT_EQ(outcomeOf(*scene), expected);
}

// Crosses all 22 cases with both roads, giving 44 tests.
INSTANTIATE_TEST_SUITE_P(Presses, JoiningRulesTest,
                         testing::Combine(testing::ValuesIn(CASES),
                                          testing::Values(Road::LOCAL_DEVICES, Road::RACE)),
                         [](const testing::TestParamInfo<std::tuple<JoiningCase, Road>>& info)
                         {
                             // Suffixes the case name with its road, so each of the 44 generated
                             // test names is distinct.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Road::LOCAL_DEVICES ? "_LocalDevices"
                                                                                    : "_Race");
                         });
} // namespace
