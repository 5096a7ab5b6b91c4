/*
 * Builds the screen shown after a world's last level: it looks up the world, keeps the menu theme,
 * adds a title layer with the world's name, five totals lines and a hidden continue prompt, then
 * registers an engine update callback. Each frame adds to elapsed, shows the prompt once
 * canContinue holds and, after LEAD_ON_SECONDS, calls leadOn by itself. leadOn is also reached
 * from any press or back, and the ledOn flag lets only its first successful call change screens.
 * The callback captures the raw menu pointer, so the destructor's removal is what keeps the engine
 * from calling into a destroyed menu.
 */
#include "menus/WorldCompleteMenu.h"

#include "level/WorldList.h"
#include "menus/EndingMenu.h"
#include "menus/MenuLayer.h"
#include "menus/WorldsMenu.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/WorldProgress.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"

#include <cstdio>

namespace Grimvale
{
namespace
{
const tessel::Color LINE_COLOR(240, 225, 200, 255);
constexpr float NAME_Y = 190.0F;
constexpr float FIRST_LINE_Y = 110.0F;
constexpr float LINE_SPACING = 55.0F;
} // namespace

// When init fails because the id is not in the world list, the result is whatever
// WorldsMenu::create returns instead.
std::shared_ptr<MenuScreen> WorldCompleteMenu::create(int32_t worldId)
{
    auto menu = std::make_shared<WorldCompleteMenu>();
    if (menu->init(worldId))
        return menu;
    return WorldsMenu::create();
}

WorldCompleteMenu::~WorldCompleteMenu()
{
    // updateCallback stays null when init returned before registering, so only a registered
    // callback is removed.
    if (updateCallback)
        tessel::theEngine().removeUpdateCallback(updateCallback);
}

bool WorldCompleteMenu::init(int32_t newWorldId)
{
    worldId = newWorldId;
    const World* world = WorldList::getInstance()->findWorld(worldId);
    if (!world)
        return false;
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    // The world's name under the title: a long name never runs off the screen at the title's size.
    const auto layer = addTitledMenuLayer(*this, "World complete!");
    if (const auto name = makeMenuLine(world->name, NAME_Y, MENU_TEXT_COLOR, 1.0F))
        layer->addChild(name);
    const WorldProgress::Totals totals = WorldProgress::current().totalsOf(*world);
    char timeText[64];
    // Two decimals, e.g. a total of 83.456 seconds reads "Best times together: 83.46 seconds".
    std::snprintf(timeText, sizeof(timeText), "Best times together: %.2f seconds", totals.time);
    const std::string texts[] = {
        std::to_string(totals.finished) + " of " + std::to_string(totals.levels) + " levels finished",
        timeText,
        "Fewest deaths together: " + std::to_string(totals.deaths),
        "Medals: Gold " + std::to_string(totals.gold) + ", Silver " + std::to_string(totals.silver) +
            ", Bronze " + std::to_string(totals.bronze),
        "Gems: " + std::to_string(totals.gems) + " / " + std::to_string(totals.gemsTotal),
    };
    // Lines step down from 110: 110, 55, 0, -55, -110; after the loop y is -165, so the prompt
    // sits at -205.
    float y = FIRST_LINE_Y;
    for (const auto& text : texts)
    {
        if (auto label = makeMenuLine(text, y, LINE_COLOR, 0.8F))
        {
            layer->addChild(label);
            // Only labels that were created are kept, so getLines and the report list fewer than
            // five lines when a label fails.
            lines.push_back(std::move(label));
        }
        y -= LINE_SPACING;
    }
    continueLabel = makeMenuLine("Press to continue", y - 40.0F, MENU_TEXT_COLOR, 0.7F);
    if (continueLabel)
    {
        // Hidden until update finds that GUARD_SECONDS have passed.
        continueLabel->setVisible(false);
        layer->addChild(continueLabel);
    }
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    listen();
    return true;
}

std::vector<std::string> WorldCompleteMenu::getLines() const
{
    std::vector<std::string> texts;
    for (const auto& line : lines)
        texts.push_back(line->getText());
    return texts;
}

void WorldCompleteMenu::update(float delta)
{
    elapsed += delta;
    if (continueLabel)
        continueLabel->setVisible(canContinue());
    // From LEAD_ON_SECONDS on this runs every frame; the ledOn check in leadOn makes the later
    // calls do nothing.
    if (elapsed >= LEAD_ON_SECONDS)
    {
        // Held for the call: leading on releases the last other reference.
        const auto self = weak_from_this().lock();
        leadOn();
    }
}

void WorldCompleteMenu::leadOn()
{
    // Presses in the first second are ignored, and a press landing on the same frame as the
    // timeout cannot show a second screen.
    if (!canContinue() || ledOn)
        return;
    ledOn = true;
    // A following world leads to the Worlds screen; after the last world it leads to the ending.
    if (WorldList::getInstance()->worldAfter(worldId))
        show(WorldsMenu::create());
    else
        show(EndingMenu::create());
}

void WorldCompleteMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("world");
    writer.Int(worldId);
    writer.Key("lines");
    writer.StartArray();
    for (const auto& text : getLines())
        writer.String(text.c_str());
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
