/*
 * Routes this machine's input in a level: each handler first lets the pause screen take presses
 * and their releases, then hands the press to JoiningRules and carries out its answer on the
 * scene. Only a JOIN answer calls the controller factory, which builds a controller of the
 * pressing device's kind, for keys and gamepad buttons bound to the rules' join code. Every device
 * input is packed into one number so the pause screen can match a release to the press it took.
 * joinExternalButtons places a runner at the spawn for each push-button device the registry finds.
 */
#include "scenes/DeviceJoining.h"

#include "controllers/ButtonController.h"
#include "controllers/ButtonDeviceRegistry.h"
#include "controllers/GamepadController.h"
#include "controllers/KeyboardController.h"
#include "controllers/MouseController.h"
#include "controllers/TouchController.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "scenes/GameScene.h"
#include "scenes/PauseScreen.h"
#include "tessel/core/Log.h"
#include "tessel/input/Gamepad.h"

namespace Grimvale
{
namespace
{
// External push-button devices that join by themselves in the own-button and nonstop modes.
const char* const BUTTON_DEVICE_PATHS[] = {"/dev/tty.controller1-DevB", "/dev/tty.controller2-DevB"};

// One number per device input, for the presses taken while paused.
enum class DeviceFamily : int64_t
{
    KEY = 1,
    MOUSE = 2,
    TOUCH = 3,
    GAMEPAD = 4
};

template <typename Code> int64_t inputOf(DeviceFamily family, Code code)
{
    // The family times 2^56 plus the code's low 56 bits: key code 5 becomes 2^56 + 5, and masking
    // keeps a negative code in its family, so -1 becomes 2^56 - 1.
    constexpr int64_t FAMILY_SPAN = int64_t(1) << 56;
    return static_cast<int64_t>(family) * FAMILY_SPAN + (static_cast<int64_t>(code) & (FAMILY_SPAN - 1));
}
} // namespace

void DeviceJoining::answer(JoiningRules::Answer answer,
                           const std::function<std::shared_ptr<GameController>()>& makeController)
{
    switch (answer)
    {
    case JoiningRules::Answer::PAUSE:
        scene.pause(false);
        break;
    case JoiningRules::Answer::LEAVE:
        scene.showLevelMenu();
        break;
    case JoiningRules::Answer::ADVANCE:
        scene.advance();
        break;
    case JoiningRules::Answer::JOIN:
        scene.joinPlayer(makeController());
        break;
    case JoiningRules::Answer::RUNNERS:
    // RUNNERS and TAKEN change nothing here.
    case JoiningRules::Answer::TAKEN:
        break;
    }
}

bool DeviceJoining::handleKeyboard(const tessel::KeyboardEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::KEY, event.key);
    if (event.type == tessel::KEY_RELEASED)
        return !pause.takeRelease(input);
    if (event.type != tessel::KEY_PRESSED && event.type != tessel::KEY_REPEATED)
        return true;
    // Holds a shared owner of the scene for the rest of the handler, since the answer may leave or
    // replace it.
    const auto self = scene.weak_from_this().lock();
    // A paused level takes every press but Escape: nobody joins and no runner jumps on resume.
    if (event.key != tessel::KeyboardKey::ESCAPE && pause.takePress(input))
        return false;
    const JoiningPress press{ControllerKind::KEYBOARD, static_cast<int32_t>(event.key),
                             event.type == tessel::KEY_REPEATED};
    answer(rules.take(press, JoiningRules::LOCAL_DEVICES),
           [&]
           {
               // The runner's key comes from the rules' join code for this press.
               return KeyboardController::create(static_cast<tessel::KeyboardKey>(rules.joinCode(press)),
                                                 scene.sharedScene());
           });
    return true;
}

bool DeviceJoining::handleMouse(const tessel::MouseEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::MOUSE, event.button);
    if (event.type == tessel::MOUSE_RELEASED)
        return !pause.takeRelease(input);
    if (event.type != tessel::MOUSE_PRESSED)
        return true;
    if (pause.takePress(input))
        return false;
    const auto self = scene.weak_from_this().lock();
    answer(rules.take(JoiningPress{ControllerKind::MOUSE}, JoiningRules::LOCAL_DEVICES),
           [&] { return MouseController::create(scene.sharedScene()); });
    return true;
}

bool DeviceJoining::handleTouch(const tessel::TouchEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::TOUCH, event.touchId);
    if (event.type == tessel::TOUCH_ENDED || event.type == tessel::TOUCH_CANCELLED)
        return !pause.takeRelease(input);
    if (event.type != tessel::TOUCH_STARTED)
        return true;
    if (pause.takePress(input))
        return false;
    const auto self = scene.weak_from_this().lock();
    answer(rules.take(JoiningPress{ControllerKind::TOUCH}, JoiningRules::LOCAL_DEVICES),
           [&] { return TouchController::create(scene.sharedScene()); });
    return true;
}

bool DeviceJoining::handleGamepad(const tessel::GamepadEvent& event)
{
    if (event.type != tessel::GAMEPAD_BUTTON)
        return true;
    // Each pad's buttons apart: a pad's index times the number of buttons, plus the button.
    const int64_t pad = event.gamepad ? event.gamepad->getPlayerIndex() : -1;
    // Without a gamepad the index is -1 and the +1 makes it 0: those buttons take 0 to COUNT-1,
    // pad 0's take COUNT to 2*COUNT-1.
    const int64_t input =
        inputOf(DeviceFamily::GAMEPAD, (pad + 1) * static_cast<int64_t>(tessel::GamepadButton::COUNT) +
                                           static_cast<int64_t>(event.button));
    if (!event.pressed)
        return !pause.takeRelease(input);
    const auto self = scene.weak_from_this().lock();
    // START resumes a paused level; in play the joining rules have it pause.
    if (event.button == tessel::GamepadButton::START && pause.isPaused())
    {
        // This press is never offered to the pause screen, and returning true lets later handlers
        // still see it.
        scene.resume();
        return true;
    }
    if (pause.takePress(input))
        return false;
    const JoiningPress press{ControllerKind::GAMEPAD, static_cast<int32_t>(event.button)};
    answer(rules.take(press, JoiningRules::LOCAL_DEVICES),
           [&]
           {
               return GamepadController::create(event.gamepad,
                                                static_cast<tessel::GamepadButton>(rules.joinCode(press)),
                                                scene.sharedScene());
           });
    return true;
}

void DeviceJoining::joinExternalButtons()
{
    const auto& level = scene.getLevel();
    // Without a level there is no spawn to wait at, so no device joins.
    if (!level)
        return;
    for (const char* path : BUTTON_DEVICE_PATHS)
    {
        // A device the registry does not find is skipped, and a player that fails is logged and
        // skipped, so the others still join.
        void* device = ButtonDeviceRegistry::getInstance().find(path);
        if (!device)
            continue;
        const auto player = scene.addPlayer(ButtonController::create(device, scene.sharedScene()));
        if (!player)
        {
            tessel::log("Failed to create a player for %s", path);
            continue;
        }
        // Waits at the start without spawning: the device's first press brings it in.
        player->setPosition(level->getSpawnPosition());
        player->setDirection(level->getSpawnDirection());
    }
}
} // namespace Grimvale
