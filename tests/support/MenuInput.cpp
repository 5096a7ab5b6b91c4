/*
 * Feeds synthetic input to the running engine in two ways: ready-made events handed straight to
 * the event dispatcher, and raw mouse, wheel and touch calls on the input manager. Each helper
 * ends with dispatchEvents, so a test sees the effect of its input as soon as the call returns.
 * screenPointOf maps a node's box centre through its layer camera's view-projection into the
 * normalised coordinates that the pointer helpers take.
 */
#include "support/MenuInput.h"

#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/input/Gamepad.h"
#include "tessel/input/Input.h"
#include "tessel/math/Vector3.h"
#include "tessel/math/Vector4.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/SceneManager.h"

namespace testing_support
{
void deliverEvent(const std::shared_ptr<tessel::Event>& event, const tessel::Sender& sender)
{
    // dispatchEvents follows so that anything left pending is handled before the helper returns.
    tessel::theEngine().getEventDispatcher()->dispatchEvent(event, sender);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

void pressKey(tessel::KeyboardKey key, uint32_t modifiers)
{
    auto event = std::make_shared<tessel::KeyboardEvent>();
    event->type = tessel::KEY_PRESSED;
    event->key = key;
    event->modifiers = modifiers;
    deliverEvent(event);
}

void pressPad(tessel::GamepadButton button)
{
    auto event = std::make_shared<tessel::GamepadEvent>();
    event->type = tessel::GAMEPAD_BUTTON;
    // Each press carries a newly made Gamepad built with 0, so no two presses share the same
    // gamepad object.
    event->gamepad = std::make_shared<tessel::input::Gamepad>(0);
    event->button = button;
    event->pressed = true;
    deliverEvent(event);
}

void movePointerTo(const tessel::Vector2& normalisedPosition)
{
    auto event = std::make_shared<tessel::MouseEvent>();
    event->type = tessel::MOUSE_MOVED;
    event->position = normalisedPosition;
    deliverEvent(event);
}

tessel::Vector2 screenPointOf(const std::shared_ptr<tessel::scene::Node>& node)
{
    // The box centre in local space, e.g. a box from (0, 0) to (40, 20) gives (20, 10), which is
    // then carried into world space.
    const auto& box = node->getBoundingBox();
    const tessel::Vector2 world = node->convertLocalToWorld(
        tessel::Vector2((box.min.x + box.max.x) / 2.0F, (box.min.y + box.max.y) / 2.0F));
    // Normalised window coordinates are the camera's clip space.
    const auto clip = node->getLayer()->getCamera()->getViewProjection().transformPoint(
        tessel::Vector3(world.x, world.y, 0.0F));
    // Perspective divide: clip x and y over w give the normalised position; with an orthographic
    // camera w is 1 and the values pass through unchanged.
    return tessel::Vector2(clip.x / clip.w, clip.y / clip.w);
}

void movePointerOver(const std::shared_ptr<tessel::scene::Node>& node)
{
    movePointerTo(screenPointOf(node));
}

void clickAt(const tessel::Vector2& normalisedPosition)
{
    const auto& input = tessel::theEngine().getInput();
    // The pointer is moved first and then pressed and released at the same spot, so the click
    // lands where the pointer already is.
    input->mouseMove(normalisedPosition, 0);
    input->mouseDown(tessel::MouseButton::LEFT, normalisedPosition, 0);
    input->mouseUp(tessel::MouseButton::LEFT, normalisedPosition, 0);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

void turnWheel(float notches, const tessel::Vector2& normalisedPosition)
{
    // Only the vertical scroll axis is set; x stays 0.
    tessel::theEngine().getInput()->mouseScroll(tessel::Vector2(0.0F, notches), normalisedPosition, 0);
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

void touchAndLift(const tessel::Vector2& from, const tessel::Vector2& to)
{
    // One fixed finger id tags the begin, every move and the end, so they all belong to the same
    // touch.
    constexpr uint64_t FINGER = 7;
    constexpr int STEPS = 8;
    const auto& input = tessel::theEngine().getInput();
    input->touchBegin(FINGER, from);
    // Eight evenly spaced moves, the last landing exactly on `to`: from (0, 0) to (0.8, 0) each
    // step adds 0.1, and step 8 gives 0.8.
    for (int step = 1; step <= STEPS; ++step)
        input->touchMove(FINGER, from + (to - from) * (static_cast<float>(step) / STEPS));
    input->touchEnd(FINGER, to);
    // Dispatch happens once, after the whole gesture, not after each move.
    tessel::theEngine().getEventDispatcher()->dispatchEvents();
}

std::shared_ptr<tessel::scene::Scene> currentScene()
{
    return tessel::theEngine().getSceneManager()->getScene();
}
} // namespace testing_support
