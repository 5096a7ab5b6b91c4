#pragma once

#include "menus/MenuScreen.h"

#include <cstddef>
#include <cstdint>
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
struct World;

// One world's levels in a table: each level's name (its button), best time, fewest deaths, medal
// won and gems collected of its total. A level opens when the one before it is finished; a locked
// level, focused or chosen, says what opens it. Choosing an open level plays it through the loading
// screen as a world's level (WorldGame). Escape, B and BACK return to the Worlds screen.
class WorldLevelsMenu : public MenuScreen
{
public:
    struct Row
    {
        int32_t levelId = 0;
        std::string name;
        bool open = false;
        std::string time;   // "12.34 s", "-" before a finish, "locked"
        std::string deaths; // "2", "-"
        std::string medal;  // "Gold", "-"
        std::string gems;   // "3 / 5"
        std::shared_ptr<tessel::gui::Button> button;
        std::vector<std::shared_ptr<tessel::gui::Label>> cells;
    };

    bool init(int32_t worldId);

    int32_t getWorldId() const { return worldId; }
    const std::vector<Row>& getRows() const { return rows; }
    const std::shared_ptr<tessel::gui::Button>& getBackButton() const { return backButton; }
    // Why the focused level is locked; hidden on an open one.
    const std::shared_ptr<tessel::gui::Label>& getHint() const { return hint; }
    // A one-line notice, e.g. that a level could not be loaded; hidden until shown.
    void showNotice(const std::string& text);
    const std::shared_ptr<tessel::gui::Label>& getNotice() const { return notice; }
    // The focused level's name, or "Back".
    std::string getFocusName() const;

    const char* getSceneName() const override { return "WorldLevelsMenu"; }
    // The world, the focus, the hint, the notice and every row.
    void writeMenuReport(tessel::ReportWriter& writer) const override;

    // The world's levels; the Worlds screen when the world is not in the list.
    static std::shared_ptr<MenuScreen> create(int32_t worldId);
    // As create, saying `notice` along the top.
    static std::shared_ptr<MenuScreen> createSaying(int32_t worldId, const std::string& notice);

private:
    void addHeader(const std::shared_ptr<tessel::scene::Layer>& layer);
    bool addRow(const World& world, std::size_t index, const std::shared_ptr<tessel::scene::Layer>& layer,
                const std::shared_ptr<tessel::scene::Node>& menu);
    void showLockedReason(const std::shared_ptr<tessel::gui::Button>& button);
    const Row* rowOf(const std::shared_ptr<tessel::gui::Button>& button) const;
    void goBack() override;
    void activate(const std::shared_ptr<tessel::gui::Button>& button) override;
    void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event) override;

    int32_t worldId = 0;
    std::vector<Row> rows;
    std::shared_ptr<tessel::gui::Button> backButton;
    std::shared_ptr<tessel::gui::Label> hint;
    std::shared_ptr<tessel::gui::Label> notice;
};
} // namespace Grimvale
