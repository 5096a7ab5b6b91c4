#pragma once

#include "menus/MenuScreen.h"
#include "tessel/core/UpdateCallback.h"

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
// what the race is doing. It opens the level the host starts; the back press (Escape, B, BACK)
// leaves the race.
class RaceLobby : public MenuScreen
{
public:
    ~RaceLobby() override;
    bool init();
    static std::shared_ptr<RaceLobby> create();

    // The status line as shown ("Waiting for the host to pick a level").
    std::string getStatus() const;
    const char* getSceneName() const override { return "RaceLobby"; }

private:
    void update();
    void showMembers();
    void goBack() override;

    std::shared_ptr<tessel::scene::Layer> layer;
    std::shared_ptr<tessel::gui::Label> statusLabel;
    std::vector<std::shared_ptr<tessel::gui::Label>> memberLabels;
    std::string shownMembers;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
