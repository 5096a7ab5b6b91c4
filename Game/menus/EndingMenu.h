#pragma once

#include "menus/PressAnyScreen.h"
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
class Sprite;
}

namespace Grimvale
{
// The closing scene after the last level of the last world: the two runners run across the valley
// at night, meet in the middle and stand there, while the totals over every world come up one
// line at a time. After a moment any key, button, click or tap leads to the Worlds screen; Escape,
// B and BACK to the main menu.
class EndingMenu : public PressAnyScreen
{
public:
    static constexpr float GUARD_SECONDS = 1.5F;
    // The runners reach the middle after this long.
    static constexpr float RUN_SECONDS = 3.0F;
    static constexpr float LINE_SECONDS = 0.6F;

    ~EndingMenu() override;
    bool init();

    std::vector<std::string> getLines() const;
    const std::vector<std::shared_ptr<tessel::scene::Sprite>>& getRunners() const { return runners; }
    bool canContinue() const { return elapsed >= GUARD_SECONDS; }
    void update(float delta);

    const char* getSceneName() const override { return "EndingMenu"; }
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    static std::shared_ptr<EndingMenu> create();

private:
    void addRunners(const std::shared_ptr<tessel::scene::Layer>& parent);
    void placeRunners();
    void toWorlds();
    void onAnyPress() override { toWorlds(); }
    void goBack() override;

    float elapsed = 0.0F;
    bool standing = false;
    std::vector<std::shared_ptr<tessel::gui::Label>> lines;
    std::vector<std::shared_ptr<tessel::scene::Sprite>> runners;
    std::vector<std::shared_ptr<tessel::scene::Sprite>> standers;
    std::shared_ptr<tessel::gui::Label> continueLabel;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
