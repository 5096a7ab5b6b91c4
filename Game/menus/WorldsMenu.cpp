/*
 * Builds the Worlds screen: one button per world with a summary line below it, the progress totals
 * for an open world or the reason a locked one is locked, then Back. Spacing shrinks so the whole
 * list fits the band between the title and Back. Focus starts on the last open world in list
 * order, or Back when none is open. A notice line reports a worlds list that could not be read or
 * is empty, and shows a locked world's reason when it is chosen. Choosing an open world opens its
 * level table; touch releases go through activate, and the report mirrors the entries.
 */
#include "menus/WorldsMenu.h"

#include "level/WorldList.h"
#include "menus/MainMenu.h"
#include "menus/MenuFocus.h"
#include "menus/MenuLayer.h"
#include "menus/WorldLevelsMenu.h"
#include "sound/MusicTheme.h"
#include "sound/SoundManager.h"
#include "state/WorldProgress.h"
#include "tessel/gui/Button.h"
#include "tessel/gui/Label.h"
#include "tessel/gui/Menu.h"
#include "tessel/scene/Layer.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
const char* const SMALL_FONT = "font.fnt";
const tessel::Color SUMMARY_COLOR(230, 215, 190, 255);
const tessel::Color LOCKED_COLOR(150, 130, 110, 255);
const tessel::Color NOTICE_COLOR(255, 110, 90, 255);
constexpr float FIRST_WORLD_Y = 170.0F;
// Worlds share the band between the title and Back; a long list sits closer together.
constexpr float MOST_WORLD_SPACING = 130.0F;
constexpr float WORLD_BAND = 440.0F;
constexpr float LINE_OFFSET = -48.0F;
constexpr float LINE_SCALE = 0.7F;
constexpr float NOTICE_Y = 225.0F;

// E.g. "3 of 8 levels finished - Gold 1, Silver 1, Bronze 0".
std::string summaryOf(const WorldProgress::Totals& totals)
{
    return std::to_string(totals.finished) + " of " + std::to_string(totals.levels) +
           " levels finished - Gold " + std::to_string(totals.gold) + ", Silver " +
           std::to_string(totals.silver) + ", Bronze " + std::to_string(totals.bronze);
}
} // namespace

std::shared_ptr<WorldsMenu> WorldsMenu::create()
{
    auto menu = std::make_shared<WorldsMenu>();
    // Returns null when a button or the focus could not be made.
    if (!menu->init())
        return nullptr;
    return menu;
}

bool WorldsMenu::init()
{
    // The menus share one theme: going from one to the other keeps it playing.
    SoundManager::getInstance().keepMusic(MusicTheme::menu());
    const auto layer = addTitledMenuLayer(*this, "Worlds");
    const auto& list = *WorldList::getInstance();
    const WorldProgress progress = WorldProgress::current();
    const auto& worlds = list.getWorlds();
    // E.g. 3 worlds give 440 / 3 = 146.7, capped to 130; 5 give 88; an empty list divides by 1
    // instead of 0.
    const float spacing = std::min(MOST_WORLD_SPACING,
                                   WORLD_BAND / static_cast<float>(std::max<std::size_t>(worlds.size(), 1)));

    const auto menu = std::make_shared<tessel::gui::Menu>();
    std::vector<std::shared_ptr<tessel::gui::Button>> buttons;
    std::shared_ptr<tessel::gui::Button> newestOpen;
    for (std::size_t i = 0; i < worlds.size(); ++i)
    {
        Entry entry;
        entry.worldId = worlds[i].id;
        entry.name = worlds[i].name;
        // Openness is decided by the world's position in the list.
        entry.open = progress.isWorldOpen(i);
        entry.summary = entry.open ? summaryOf(progress.totalsOf(worlds[i])) : progress.worldLockedReason(i);
        const float y = FIRST_WORLD_Y - spacing * static_cast<float>(i);
        entry.button = makeMenuButton(worlds[i].name, tessel::Vector2(0.0F, y));
        if (!entry.button)
            return false;
        // A locked world's button is disabled but stays in the focus order, so choosing it can
        // show why.
        entry.button->setEnabled(entry.open);
        menu->addChild(entry.button);
        buttons.push_back(entry.button);
        // Ends as the last open world in list order.
        if (entry.open)
            newestOpen = entry.button;
        // The line may fail to create; the summary is still kept for the report and the notice.
        entry.line = tessel::gui::Label::create(SMALL_FONT, entry.summary);
        if (entry.line)
        {
            entry.line->setPosition(tessel::Vector2(0.0F, y + LINE_OFFSET));
            entry.line->setScale(tessel::Vector2(LINE_SCALE, LINE_SCALE));
            entry.line->setColor(entry.open ? SUMMARY_COLOR : LOCKED_COLOR);
            layer->addChild(entry.line);
        }
        entries.push_back(std::move(entry));
    }
    backButton = makeMenuButton("Back", tessel::Vector2(0.0F, 40.0F - DESIGN_SIZE.height / 2.0F));
    if (!backButton)
        return false;
    menu->addChild(backButton);
    buttons.push_back(backButton);
    // The focus glow goes in first, to be drawn behind the buttons.
    if (!addFocus(
            buttons, layer,
            {{tessel::KeyboardKey::RETURN}, {tessel::GamepadButton::BUTTON_A, tessel::GamepadButton::START}}))
        return false;
    // Focus lands on the newest open world, else on Back.
    getFocus().focus(newestOpen ? newestOpen : backButton);
    layer->addChild(menu);

    notice = tessel::gui::Label::create(SMALL_FONT, "");
    if (notice)
    {
        notice->setPosition(tessel::Vector2(0.0F, NOTICE_Y));
        notice->setScale(tessel::Vector2(LINE_SCALE, LINE_SCALE));
        notice->setColor(NOTICE_COLOR);
        layer->addChild(notice);
    }
    // A fallback reason shows a notice; without one the notice is hidden.
    showNotice(list.getFallbackReason().empty()
                   ? std::string()
                   : "The worlds list could not be read: " + list.getFallbackReason());
    // An empty list replaces any earlier notice, since it is shown after.
    if (worlds.empty())
        showNotice("There are no worlds to play: the level list is empty");
    listen();
    return true;
}

void WorldsMenu::showNotice(const std::string& text)
{
    if (!notice)
        return;
    notice->setText(text);
    notice->setVisible(!text.empty());
}

std::string WorldsMenu::getFocusName() const
{
    const auto& focused = getFocus().getFocused();
    for (const auto& entry : entries)
        if (entry.button == focused)
            return entry.name;
    return "Back";
}

void WorldsMenu::goBack()
{
    show(MainMenu::create());
}

void WorldsMenu::activate(const std::shared_ptr<tessel::gui::Button>& button)
{
    // A null button is ignored.
    if (!button)
        return;
    if (button == backButton)
    {
        goBack();
        return;
    }
    for (const auto& entry : entries)
    {
        if (entry.button != button)
            continue;
        if (!entry.open)
        {
            // A locked world only says again what opens it.
            getFocus().focus(button);
            // E.g. "Name: reason", built from the stored locked reason.
            showNotice(entry.name + ": " + entry.summary);
            return;
        }
        // Opens that world's level table, which itself falls back to this screen when the id is
        // unknown.
        show(WorldLevelsMenu::create(entry.worldId));
        return;
    }
}

void WorldsMenu::handleTouch(const std::shared_ptr<tessel::TouchEvent>& event)
{
    // Only a touch's end acts; Back is tested first, then worlds in list order, and the first hit
    // wins.
    if (event->type != tessel::TOUCH_ENDED)
        return;
    if (isPointerOver(backButton, event->position))
    {
        activate(backButton);
        return;
    }
    for (const auto& entry : entries)
        if (isPointerOver(entry.button, event->position))
        {
            activate(entry.button);
            return;
        }
}

void WorldsMenu::writeMenuReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("focus");
    writer.String(getFocusName().c_str());
    writer.Key("notice");
    // A missing or hidden notice is written as null.
    if (notice && notice->isVisible())
        writer.String(notice->getText().c_str());
    else
        writer.Null();
    writer.Key("worlds");
    writer.StartArray();
    for (const auto& entry : entries)
    {
        writer.StartObject();
        writer.Key("id");
        writer.Int(entry.worldId);
        writer.Key("name");
        writer.String(entry.name.c_str());
        writer.Key("open");
        writer.Bool(entry.open);
        writer.Key("summary");
        writer.String(entry.summary.c_str());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
