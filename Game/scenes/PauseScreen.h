#pragma once

#include "tessel/events/Event.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tessel::gui
{
class Label;
}
namespace tessel::scene
{
class Layer;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
// A level's pause: a dimmed screen that says so over everything on the UI layer, while the level
// runs no steps. Presses made while paused are taken here with their releases, whenever those
// come: the runners never saw the press, so the release must not reach them either. Leaving the
// game's window pauses, coming back resumes (not in recorded or scripted runs, which must play the
// same whatever the window does).
class PauseScreen
{
public:
    void pause(tessel::scene::Layer& uiLayer, bool byFocusLoss);
    void resume();
    bool isPaused() const { return paused; }
    // Stretches the shade over whatever the UI layer's camera shows at the window's size.
    void fit(const tessel::scene::Layer& uiLayer);
    // Pauses on leaving the window and resumes on coming back, when that paused.
    void followFocus(const tessel::WindowEvent& event, tessel::scene::Layer& uiLayer);

    // A press (one number per device input) taken because the level is paused: true when taken.
    bool takePress(int64_t input);
    // The release of such a press: true when taken with it.
    bool takeRelease(int64_t input);

    const std::shared_ptr<tessel::gui::Label>& getLabel() const { return label; }
    const std::shared_ptr<tessel::scene::Sprite>& getShade() const { return shade; }

private:
    void makeScreen(tessel::scene::Layer& uiLayer);

    bool paused = false;
    bool pausedByFocusLoss = false;
    std::vector<int64_t> pressesTaken;
    std::shared_ptr<tessel::scene::Sprite> shade;
    std::shared_ptr<tessel::gui::Label> label;
};
} // namespace Grimvale
