/*
 * Keeps a queue of distinct notice lines that take hands out all at once, and lays given lines out
 * as tinted, scaled labels stacked downward from a top y.
 */
#include "scenes/Notices.h"

#include "tessel/gui/Label.h"
#include "tessel/scene/NodeContainer.h"

#include <algorithm>

namespace Grimvale
{
Notices* theNotices = nullptr;

namespace
{
const char* const NOTICE_FONT = "font.fnt";
const tessel::Color NOTICE_COLOR(253, 177, 70, 255);
constexpr float LINE_HEIGHT = 28.0F;
} // namespace

void Notices::add(const std::string& line)
{
    // A linear search is enough for the few waiting lines, and it keeps a line from showing twice.
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
}

std::vector<std::string> Notices::take()
{
    std::vector<std::string> taken;
    // Swapping empties the member in one step, so a second take returns nothing until new lines
    // are added.
    taken.swap(lines);
    return taken;
}

std::vector<std::shared_ptr<tessel::gui::Label>>
Notices::show(tessel::scene::NodeContainer& parent, const std::vector<std::string>& lines, float top)
{
    std::vector<std::shared_ptr<tessel::gui::Label>> labels;
    for (const auto& line : lines)
        if (const auto label = tessel::gui::Label::create(NOTICE_FONT, line))
        {
            // The y comes from the count of labels already made, not from the line's index, so a
            // line whose label fails leaves no gap: with top 100, the third label placed sits at
            // 100 - 2 * 28 = 44.
            label->setPosition(tessel::Vector2(0.0F, top - LINE_HEIGHT * static_cast<float>(labels.size())));
            label->setColor(NOTICE_COLOR);
            label->setScale(tessel::Vector2(SCALE, SCALE));
            parent.addChild(label);
            labels.push_back(label);
        }
    return labels;
}
} // namespace Grimvale
