#pragma once

#include "menus/PressAnyScreen.h"
#include "tessel/core/UpdateCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Label;
}

namespace Grimvale
{
// The moment after a world's last level: the world's name and its totals (the best times and
// fewest deaths of its levels together, the medals won, the gems collected of all). After a second
// any key, button, click or tap leads on, and after LEAD_ON_SECONDS it leads on by itself: to the
// Worlds screen, or after the last world to the ending.
class WorldCompleteMenu : public PressAnyScreen
{
public:
    static constexpr float GUARD_SECONDS = 1.0F;
    static constexpr float LEAD_ON_SECONDS = 12.0F;

    ~WorldCompleteMenu() override;
    bool init(int32_t worldId);

    int32_t getWorldId() const { return worldId; }
    // The lines under the title, top to bottom.
    std::vector<std::string> getLines() const;
    bool canContinue() const { return elapsed >= GUARD_SECONDS; }
    void update(float delta);

    const char* getSceneName() const override { return "WorldCompleteMenu"; }
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    // The moment of that world; the Worlds screen when the world is not in the list.
    static std::shared_ptr<MenuScreen> create(int32_t worldId);

private:
    void leadOn();
    void onAnyPress() override { leadOn(); }
    void goBack() override { leadOn(); }

    int32_t worldId = 0;
    float elapsed = 0.0F;
    bool ledOn = false;
    std::vector<std::shared_ptr<tessel::gui::Label>> lines;
    std::shared_ptr<tessel::gui::Label> continueLabel;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
