#pragma once

#include "menus/MenuScreen.h"
#include "tessel/math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Button;
class Label;
} // namespace tessel::gui
namespace tessel::scene
{
class Layer;
}

namespace Grimvale
{
class LevelDefinition;

// One button per level of the level list, opened one after the other by the saved progress up
// to the fourth level, and a Back button to the main menu. A finished level's button carries a
// star and its best time, and a diamond with the most gems of one run once any were collected. The focus
// starts on the newest open level; Enter, the pad's A and START activate it, Escape, B and BACK return to the
// main menu. A locked level, when focused, says what opens it.
class LevelMenu : public MenuScreen
{
public:
    using LevelDefinitions = std::vector<std::shared_ptr<LevelDefinition>>;

    // Builds the menu from the game's level list; build takes any list (tests give their own).
    virtual bool init();
    bool build(const LevelDefinitions& definitions);

    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    const std::map<std::shared_ptr<tessel::gui::Button>, std::shared_ptr<LevelDefinition>>&
    getLevelButtons() const
    {
        return levelButtons;
    }

    static std::shared_ptr<LevelMenu> create();
    static std::shared_ptr<LevelMenu> create(const LevelDefinitions& definitions);

    // Levels 1 to 4 open once the one before them is finished; later ones stay locked.
    static bool isUnlocked(int32_t levelId, uint32_t progress);
    // The star and best-time labels of the finished levels, by level id.
    const std::map<int32_t, std::vector<std::shared_ptr<tessel::gui::Label>>>& getRecordLabels() const
    {
        return recordLabels;
    }

    // The most gems of one run, by level id, for the levels where any were collected.
    const std::map<int32_t, std::shared_ptr<tessel::gui::Label>>& getGemLabels() const { return gemLabels; }

    // Three columns, a row every 200 units downwards.
    static tessel::Vector2 getButtonPosition(std::size_t index);
    // What opens a locked level, e.g. "Finish level 2 to open".
    static std::string getLockedReason(int32_t levelId);

    // "level 3" or "Back".
    std::string getFocusName() const;
    const char* getSceneName() const override { return "LevelMenu"; }
    // The focus, the locked hint and the finished levels' times.
    void writeMenuReport(tessel::ReportWriter& writer) const override;
    // The line over the grid saying why the focused level is locked; hidden on an open level.
    const std::shared_ptr<tessel::gui::Label>& getLockedHint() const { return lockedHint; }
    // A one-line notice at the top, e.g. that a level could not be loaded; hidden until shown.
    void showNotice(const std::string& text);
    const std::shared_ptr<tessel::gui::Label>& getNotice() const { return notice; }

private:
    void addLevelButton(const std::shared_ptr<LevelDefinition>& definition, std::size_t index,
                        const std::shared_ptr<tessel::scene::Node>& menu, uint32_t progress);
    void addRecordLabels(const std::shared_ptr<LevelDefinition>& definition, std::size_t index,
                         const std::shared_ptr<tessel::scene::Layer>& layer);
    void addGemsLabel(int32_t levelId, int32_t gems, const tessel::Vector2& position,
                      const std::shared_ptr<tessel::scene::Layer>& layer);
    bool addFocusAndHint(const std::shared_ptr<tessel::scene::Layer>& layer);
    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) override;
    // To the main menu, or for a host picking the race's next level, to its friends.
    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void showLockedReason(const std::shared_ptr<tessel::gui::Button>& button);
    void addNotice(const std::shared_ptr<tessel::scene::Layer>& layer);

    std::shared_ptr<tessel::gui::Button> backButton;
    std::map<std::shared_ptr<tessel::gui::Button>, std::shared_ptr<LevelDefinition>> levelButtons;
    std::map<int32_t, std::vector<std::shared_ptr<tessel::gui::Label>>> recordLabels;
    std::map<int32_t, std::shared_ptr<tessel::gui::Label>> gemLabels;
    // The focus walks the buttons in list order, Back last.
    std::vector<std::shared_ptr<tessel::gui::Button>> buttonsInOrder;
    std::shared_ptr<tessel::gui::Label> lockedHint;
    std::shared_ptr<tessel::gui::Label> notice;
};
} // namespace Grimvale
