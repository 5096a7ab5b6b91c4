/*
 * Shows the closing screen: totals of the player's progress fade in line by line while two runners
 * cross from the screen's edges toward the middle and stop. init builds the lines hidden, adds the
 * runners and a hidden continue line, and registers update with the engine. Each update advances
 * elapsed, which drives both the runners' positions and each line's fade. Leaving for the worlds
 * or main menu happens only once canContinue allows it, and the destructor unregisters the
 * callback that holds this.
 */
#include "menus/EndingMenu.h"

#include "entities/Effects.h"
#include "menus/MainMenu.h"
#include "menus/MenuLayer.h"
#include "menus/WorldsMenu.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/WorldProgress.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>
#include <cstdio>

namespace Grimvale
{
namespace
{
const tessel::Color LINE_COLOR(240, 225, 200, 255);
constexpr float FIRST_LINE_Y = 170.0F;
constexpr float LINE_SPACING = 52.0F;
// Where the runners' soles are, and where each starts and stops.
constexpr float GROUND_Y = -340.0F;
constexpr float RUNNER_SCALE = 0.8F;
constexpr float FRAME_TIME = 0.08F;
const char* const RUN_SHEETS[] = {"run.json", "run_green.json"};
const char* const IDLE_SHEETS[] = {"idle.json", "idle_green.json"};
// Index 0 is the left runner, index 1 the right; each crosses 575 units and they stop 90 apart.
constexpr float START_X[] = {-620.0F, 620.0F};
constexpr float STOP_X[] = {-45.0F, 45.0F};
} // namespace

std::shared_ptr<EndingMenu> EndingMenu::create()
{
    auto menu = std::make_shared<EndingMenu>();
    if (!menu->init())
        return nullptr;
    return menu;
}

EndingMenu::~EndingMenu()
{
    // The callback captures this, so it is removed here before the menu is gone.
    if (updateCallback)
        tessel::theEngine().removeUpdateCallback(updateCallback);
}

bool EndingMenu::init()
{
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "The valley sleeps");
    const WorldProgress progress = WorldProgress::current();
    const WorldProgress::Totals totals = progress.totalsOfAll();
    char timeText[64];
    // snprintf gives the two-decimal format and never writes past the 64 bytes.
    std::snprintf(timeText, sizeof(timeText), "Best times together: %.2f seconds", totals.time);
    const std::string texts[] = {
        "Every world is crossed: " + std::to_string(totals.finished) + " levels in " +
            std::to_string(progress.getWorlds().size()) +
            (progress.getWorlds().size() == 1 ? " world" : " worlds"),
        timeText,
        "Fewest deaths together: " + std::to_string(totals.deaths),
        "Medals: Gold " + std::to_string(totals.gold) + ", Silver " + std::to_string(totals.silver) +
            ", Bronze " + std::to_string(totals.bronze),
        "Gems: " + std::to_string(totals.gems) + " / " + std::to_string(totals.gemsTotal),
        "Thank you for running with us",
    };
    // Lines go down from 170 in steps of 52: 170, 118, 66, 14, -38, -90. A line that fails to be
    // made still uses its place, but the next line takes its index in lines and so its fade slot.
    float y = FIRST_LINE_Y;
    for (const auto& text : texts)
    {
        if (auto label = makeMenuLine(text, y, LINE_COLOR, 0.65F))
        {
            label->setOpacity(0.0F);
            layer->addChild(label);
            lines.push_back(std::move(label));
        }
        y -= LINE_SPACING;
    }
    addRunners(layer);
    continueLabel = makeMenuLine("Press any button", -190.0F, MENU_TEXT_COLOR, 0.6F);
    if (continueLabel)
    {
        continueLabel->setVisible(false);
        layer->addChild(continueLabel);
    }
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    // Running update once at zero places the runners and hides the lines before the first frame.
    update(0.0F);
    listen();
    return true;
}

void EndingMenu::addRunners(const std::shared_ptr<tessel::scene::Layer>& parent)
{
    for (std::size_t i = 0; i < 2; ++i)
    {
        auto runner = effects::makeSprite(RUN_SHEETS[i]);
        auto stander = effects::makeSprite(IDLE_SHEETS[i]);
        for (const auto& sprite : {runner, stander})
        {
            sprite->setScale(tessel::Vector2(RUNNER_SCALE, RUNNER_SCALE));
            // The second runner comes from the right, facing left.
            sprite->setFlipX(i == 1);
            sprite->setPickable(false);
            // Both loop; the runner steps every 0.08 seconds, the standing sprite every 0.25.
            sprite->play(true, sprite == runner ? FRAME_TIME : 0.25F);
            parent->addChild(sprite);
        }
        stander->setVisible(false);
        runners.push_back(runner);
        standers.push_back(stander);
    }
}

void EndingMenu::placeRunners()
{
    // Halfway through RUN_SECONDS the left runner is at -620 + 575 × 0.5 = -332.5; from the end
    // on, progress stays 1 and the standing sprite replaces the runner.
    const float progress = std::min(elapsed / RUN_SECONDS, 1.0F);
    for (std::size_t i = 0; i < runners.size(); ++i)
    {
        const float x = START_X[i] + (STOP_X[i] - START_X[i]) * progress;
        // Lifting each sprite by half its scaled height puts its soles on GROUND_Y.
        for (const auto& sprite : {runners[i], standers[i]})
            sprite->setPosition(
                tessel::Vector2(x, GROUND_Y + sprite->getSize().height * RUNNER_SCALE / 2.0F));
        runners[i]->setVisible(progress < 1.0F);
        standers[i]->setVisible(progress >= 1.0F);
    }
}

void EndingMenu::update(float delta)
{
    elapsed += delta;
    placeRunners();
    // The lines come up one after the other, each fading in over LINE_SECONDS.
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        const float start = LINE_SECONDS * static_cast<float>(i);
        lines[i]->setVisible(elapsed >= start);
        lines[i]->setOpacity(std::clamp((elapsed - start) / LINE_SECONDS, 0.0F, 1.0F));
    }
    if (continueLabel)
        continueLabel->setVisible(canContinue());
}

std::vector<std::string> EndingMenu::getLines() const
{
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(line->getText());
    return texts;
}

void EndingMenu::toWorlds()
{
    // Input that comes before canContinue allows it is ignored, not queued.
    if (canContinue())
        show(WorldsMenu::create());
}

void EndingMenu::goBack()
{
    if (canContinue())
        show(MainMenu::create());
}

void EndingMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("lines");
    writer.StartArray();
    for (const auto& text : getLines())
        writer.String(text.c_str());
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
