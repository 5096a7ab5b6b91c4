#pragma once

#include "tessel/core/UpdateCallback.h"
#include "tessel/events/EventHandler.h"
#include "tessel/scene/Scene.h"

#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Label;
}
namespace tessel::scene
{
class Layer;
}

namespace Grimvale
{
// Where a machine that joined an online race waits while the host picks a level: who is in, and
// what the race is doing. It opens the level the host starts; Escape leaves the race.
class RaceLobby : public tessel::scene::Scene
{
public:
    ~RaceLobby() override;
    bool init();
    static std::shared_ptr<RaceLobby> create();

    // The status line as shown ("Waiting for the host to pick a level").
    std::string getStatus() const;

private:
    void update();
    void showMembers();
    bool handleKey(const tessel::KeyboardEvent& event);
    bool handleGamepad(const tessel::GamepadEvent& event);
    void leave();

    std::shared_ptr<tessel::scene::Layer> layer;
    std::shared_ptr<tessel::gui::Label> statusLabel;
    std::vector<std::shared_ptr<tessel::gui::Label>> memberLabels;
    std::string shownMembers;
    std::shared_ptr<tessel::EventHandler> eventHandler;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
