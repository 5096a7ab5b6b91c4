#pragma once

#include "tessel/events/EventHandler.h"
#include "tessel/math/Color.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"

#include <memory>
#include <string>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui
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
// The menus' captions and lines: their font and their gold.
const char* const MENU_FONT = "AmericanPatriot.fnt";
const tessel::Color MENU_TEXT_COLOR(253, 177, 70, 255);

// A captioned button of the menus, placed; empty when its font is missing.
std::shared_ptr<tessel::gui::Button> makeMenuButton(const std::string& caption,
                                                    const tessel::Vector2& position);
// A line of text centred at x = 0 and height y, in the menus' font; empty when the font is missing.
std::shared_ptr<tessel::gui::Label> makeMenuLine(const std::string& text, float y, const tessel::Color& color,
                                                 float scale);
// The inputs that go back from a screen: Escape pressed, and a pad's B or BACK pressed.
bool isBackPress(const tessel::KeyboardEvent& event);
bool isBackPress(const tessel::GamepadEvent& event);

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
