#pragma once

#include "level/WorldDefinition.h"
#include "state/Records.h"

#include <cstdint>
#include <memory>
#include <optional>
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
class Game;
class WorldGame;

// What finishing a level brings: the progress and the record it earns (for one of the player's own
// levels, its best by file name and no progress), the jingle in place of the level's theme, and the
// finish screen of time and deaths with the record under them and, above, the gems collected (in a
// level that has any) and a progress or record that could not be saved. A world's level adds the
// medal it won and the next one to aim for. Presses lead on only after CONTINUE_DELAY_STEPS, when
// "Press to continue" shows, so a held button does not skip the screen.
class FinishResults
{
public:
    static constexpr uint32_t CONTINUE_DELAY_STEPS = 60;
    // Where the gems line stands, above the time, and where the first notice stands without it.
    static constexpr float GEMS_Y = 50.0F;
    static constexpr float NOTICES_BOTTOM = 60.0F;

    // The run's figures, as the finish screen shows them and the records keep them.
    struct Run
    {
        float elapsedTime = 0.0F;
        int32_t deaths = 0;
        int32_t gems = 0;
        int32_t gemTotal = 0;
    };

    void finish(tessel::scene::Layer& uiLayer, const Game& game, const Run& run);
    // One step of the finish screen.
    void step();
    bool canContinue() const { return stepsSinceFinish >= CONTINUE_DELAY_STEPS; }

    // The screen's lines, top to bottom as added.
    const std::vector<std::shared_ptr<tessel::gui::Label>>& getLines() const { return lines; }
    const std::shared_ptr<tessel::gui::Label>& getContinueLabel() const { return continueLabel; }

    // "Gems: 7 / 9".
    static std::string describeGems(int32_t gems, int32_t total);
    // The medal a world's level won and the next one to aim for: "Silver medal - Gold at 24.5
    // seconds", "No medal - Bronze at 40.0 seconds", "Gold medal!".
    static std::string describeMedal(const MedalTimes& medals, double time);

private:
    void showRecord(tessel::scene::Layer& uiLayer, const Game& game, const Run& run);
    // "New best!" when the time beats the best before it (or there was none), else that best.
    void showBest(tessel::scene::Layer& uiLayer, const std::optional<Records::Best>& best, double time);
    void showNotices(tessel::scene::Layer& uiLayer, float bottom);
    // The medal line of a world's level at `y`; the height below it.
    float showMedal(tessel::scene::Layer& uiLayer, const WorldGame& game, float elapsedTime, float y);
    std::shared_ptr<tessel::gui::Label> addLine(tessel::scene::Layer& uiLayer, const std::string& text,
                                                float y);

    uint32_t stepsSinceFinish = 0;
    std::shared_ptr<tessel::gui::Label> continueLabel;
    std::vector<std::shared_ptr<tessel::gui::Label>> lines;
};
} // namespace Grimvale
