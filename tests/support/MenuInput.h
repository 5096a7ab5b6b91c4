#pragma once

#include "tessel/events/Event.h"
#include "tessel/events/EventHandler.h"

#include <cstdint>
#include <memory>

namespace tessel::scene
{
class Node;
class Scene;
} // namespace tessel::scene

namespace testing_support
{
// Input for the menus as the platform would send it, delivered at once through the engine's
// dispatcher.
void deliverEvent(const std::shared_ptr<tessel::Event>& event, const tessel::Sender& sender = nullptr);
void pressKey(tessel::KeyboardKey key, uint32_t modifiers = 0);
void pressPad(tessel::GamepadButton button);
// The pointer moved to the centre of the node's box, in normalised window coordinates.
void movePointerOver(const std::shared_ptr<tessel::scene::Node>& node);
void movePointerTo(const tessel::Vector2& normalisedPosition);
// The centre of the node's box in normalised window coordinates.
tessel::Vector2 screenPointOf(const std::shared_ptr<tessel::scene::Node>& node);
// Through the input manager, as the platform hands them over, each delivered at once: a left click
// (press and release) at a place, a wheel turned by notches (positive: away from the player), and
// a finger put down at `from`, moved in steps to `to` and lifted there.
void clickAt(const tessel::Vector2& normalisedPosition);
void turnWheel(float notches, const tessel::Vector2& normalisedPosition);
void touchAndLift(const tessel::Vector2& from, const tessel::Vector2& to);
std::shared_ptr<tessel::scene::Scene> currentScene();
} // namespace testing_support
