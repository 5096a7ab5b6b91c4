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
std::shared_ptr<tessel::scene::Scene> currentScene();
} // namespace testing_support
