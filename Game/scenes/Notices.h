#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Label;
}
namespace tessel::scene
{
class NodeContainer;
}

namespace Grimvale
{
// Short lines for the player about their files: old progress that could not be read, progress,
// records or settings that could not be saved. The application adds them; the next screen with
// room for them (the main menu, the finish screen) shows each once.
class Notices
{
public:
    // Notices are read at a glance, below the screen's own texts in weight.
    static constexpr float SCALE = 0.6F;

    // A line already waiting is not added again.
    void add(const std::string& line);
    // The waiting lines, oldest first; they are then no longer waiting.
    std::vector<std::string> take();
    bool empty() const { return lines.empty(); }

    // Shows the lines one below the other from top down, centred on x = 0; the labels made.
    static std::vector<std::shared_ptr<tessel::gui::Label>>
    show(tessel::scene::NodeContainer& parent, const std::vector<std::string>& lines, float top);

private:
    std::vector<std::string> lines;
};

// The running game's notices; null while no application runs.
extern Notices* theNotices;
} // namespace Grimvale
