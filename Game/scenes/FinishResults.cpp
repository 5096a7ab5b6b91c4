/*
 * Builds the finish screen on the UI layer once a run ends: it raises progress, stores the finish
 * among the bests, plays the finish jingle and stacks labels for time, deaths, gems, best,
 * notices, medal and a continue prompt. Every label made is kept in lines. The continue prompt
 * starts hidden; step, called once per step after finish, reveals it after CONTINUE_DELAY_STEPS.
 */
#include "scenes/FinishResults.h"

#include "scenes/Game.h"
#include "scenes/LevelSetup.h"
#include "scenes/MyLevelGame.h"
#include "scenes/Notices.h"
#include "scenes/WorldGame.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "state/MyLevels.h"
#include "state/Progress.h"
#include "state/Records.h"
#include "tessel/audio/Guid.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"

#include <cstdio>

namespace Grimvale
{
namespace
{
// Parsed once at start-up; an event name that does not parse leaves a default Guid.
const tessel::audio::Guid FINISH_JINGLE =
    tessel::audio::Guid::parse(SoundEvents::LEVEL_FINISHED).value_or(tessel::audio::Guid());
} // namespace

void FinishResults::finish(tessel::scene::Layer& uiLayer, const Game& game, const Run& run)
{
    // Only real levels count as progress: the test level is 0, and a negative id must not turn
    // into a huge unsigned one; a world's level counts only when the level list holds it.
    if (theProgress && WorldGame::raisesProgress(game))
        theProgress->setMaxLevel(static_cast<uint32_t>(game.id));
    SoundManager::getInstance().stopMusic();
    SoundManager::getInstance().playSound(FINISH_JINGLE);

    char timeText[64];
    std::snprintf(timeText, sizeof(timeText), "Time: %.2f seconds", static_cast<double>(run.elapsedTime));
    // Fixed rows: time at 0, deaths at -50, best at -100, then the medal and the continue prompt
    // from -150 down.
    addLine(uiLayer, timeText, 0.0F);
    addLine(uiLayer, "Death count: " + std::to_string(run.deaths), -50.0F);
    // Above the time, where nothing else stands: the lines below keep their places.
    float noticesBottom = NOTICES_BOTTOM;
    if (run.gemTotal > 0)
    {
        addLine(uiLayer, describeGems(run.gems, run.gemTotal), GEMS_Y);
        // With a gem row the notices' starting height shifts by GEMS_Y as well.
        noticesBottom += GEMS_Y;
    }
    showRecord(uiLayer, game, run);
    showNotices(uiLayer, noticesBottom);
    float continueY = -150.0F;
    if (const WorldGame* world = WorldGame::of(&game))
        continueY = showMedal(uiLayer, *world, run.elapsedTime, continueY);
    continueLabel = addLine(uiLayer, "Press to continue", continueY);
    if (continueLabel)
        continueLabel->setVisible(false);
}

void FinishResults::step()
{
    // Counts only up to the delay, so the prompt is made visible once, on the step that reaches
    // it, and the counter then stops.
    if (stepsSinceFinish < CONTINUE_DELAY_STEPS && ++stepsSinceFinish == CONTINUE_DELAY_STEPS &&
        continueLabel)
        continueLabel->setVisible(true);
}

void FinishResults::showRecord(tessel::scene::Layer& uiLayer, const Game& game, const Run& run)
{
    const auto time = static_cast<double>(run.elapsedTime);
    // The player's own levels keep their bests by file name, apart from the game's levels.
    if (const MyLevelGame* own = MyLevelGame::of(&game))
    {
        if (!theMyLevels)
            return;
        // The best is read before this finish is added, so the comparison is against earlier runs
        // only.
        const auto best = theMyLevels->getMyBest(own->getRecordName());
        theMyLevels->addMyFinish(own->getRecordName(), time, run.deaths, run.gems);
        showBest(uiLayer, best, time);
        return;
    }
    // The test level (0) and levels without an id keep no records.
    if (!theRecords || game.id <= 0)
        return;
    const auto best = theRecords->getBest(game.id);
    theRecords->addFinish(game.id, time, run.deaths, run.gems);
    showBest(uiLayer, best, time);
}

void FinishResults::showBest(tessel::scene::Layer& uiLayer, const std::optional<Records::Best>& best,
                             double time)
{
    // Only a strictly faster time is a new best; an equal or slower time shows the stored best.
    if (!best || time < best->time)
    {
        addLine(uiLayer, "New best!", -100.0F);
        return;
    }
    char bestText[64];
    std::snprintf(bestText, sizeof(bestText), "Best: %.2f seconds", best->time);
    addLine(uiLayer, bestText, -100.0F);
}

std::string FinishResults::describeMedal(const MedalTimes& medals, double time)
{
    const Medal won = medals.medalFor(time);
    if (won == Medal::GOLD)
        return "Gold medal!";
    char text[96];
    // The next medal follows the won one in Medal's order, or is BRONZE when none was won: no
    // medal gives No medal - then the bronze name and its time.
    const Medal next = won == Medal::NONE ? Medal::BRONZE : static_cast<Medal>(static_cast<int>(won) + 1);
    std::snprintf(text, sizeof(text), "%s%s%s at %.1f seconds", won == Medal::NONE ? "" : medalName(won),
                  won == Medal::NONE ? "No medal - " : " medal - ", medalName(next), medals.timeFor(next));
    return text;
}

float FinishResults::showMedal(tessel::scene::Layer& uiLayer, const WorldGame& game, float elapsedTime,
                               float y)
{
    if (!game.getMedals())
        return y;
    addLine(uiLayer, describeMedal(*game.getMedals(), static_cast<double>(elapsedTime)), y);
    // A medal line pushes the continue prompt 50 lower.
    return y - 50.0F;
}

void FinishResults::showNotices(tessel::scene::Layer& uiLayer, float bottom)
{
    // Above the times: a progress or record that could not be saved.
    if (!theNotices)
        return;
    float y = bottom;
    for (const auto& line : theNotices->take())
    {
        if (const auto label = addLine(uiLayer, line, y))
            label->setScale(tessel::Vector2(Notices::SCALE, Notices::SCALE));
        // Each further notice goes 30 units above the one before.
        y += 30.0F;
    }
}

std::string FinishResults::describeGems(int32_t gems, int32_t total)
{
    return "Gems: " + std::to_string(gems) + " / " + std::to_string(total);
}

std::shared_ptr<tessel::gui::Label> FinishResults::addLine(tessel::scene::Layer& uiLayer,
                                                           const std::string& text, float y)
{
    const auto label = tessel::gui::Label::create(LevelSetup::TEXT_FONT, text, tessel::Vector2(0.5F, 0.5F));
    // A label that cannot be made adds nothing and comes back null, which callers check.
    if (label)
    {
        label->setPosition(tessel::Vector2(0.0F, y));
        uiLayer.addChild(label);
        lines.push_back(label);
    }
    return label;
}
} // namespace Grimvale
