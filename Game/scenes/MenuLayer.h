#pragma once

#include "tessel/events/EventHandler.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"

#include <memory>
#include <string>

namespace tessel::scene
{
class Layer;
class Node;
class Scene;
} // namespace tessel::scene

namespace Grimvale
{
// Every screen of the game is laid out for this size and shown whole in any window.
const tessel::Size2 DESIGN_SIZE(1024.0F, 768.0F);

// A new layer with the design-size camera (show all), added to the scene.
std::shared_ptr<tessel::scene::Layer> addMenuLayer(tessel::scene::Scene& scene);

// A menu layer with the settings screen's look, added to the scene: the level menu's picture and
// its life behind, the title along the top.
std::shared_ptr<tessel::scene::Layer> addTitledMenuLayer(tessel::scene::Scene& scene,
                                                         const std::string& title);

// Whether a UI event came from this node (UI events are sent by the node itself).
bool isSender(const tessel::Sender& sender, const std::shared_ptr<tessel::scene::Node>& node);

// Whether a pointer at this place (normalised window coordinates) is over the node's box, whether
// or not the node takes input.
bool isPointerOver(const std::shared_ptr<tessel::scene::Node>& node, const tessel::Vector2& screenPosition);
} // namespace Grimvale
