/*
 * Reads a replay script into SPACE presses and plays press lists back on a GameRun. load checks
 * each action in order and stops at the first QUIT; isDown and play treat each press as covering
 * frames from down up to, but not including, up.
 */
#include "Presses.h"

#include "GameRun.h"
#include "tessel/harness/ReplayScript.h"

namespace replayfind
{
// One pass over all presses per call, so play costs frames times presses.
bool isDown(const std::vector<Press>& presses, uint64_t frame)
{
    for (const auto& press : presses)
        if (press.down <= frame && frame < press.up)
            return true;
    return false;
}

void play(GameRun& run, const std::vector<Press>& presses, uint64_t lastFrame)
{
    // The button state is taken for the frame about to be played, getFrame() + 1, matching a press
    // that starts at frame down.
    while (run.getFrame() < lastFrame)
        run.frame(isDown(presses, run.getFrame() + 1));
}

bool ReplayPresses::fail(const std::string& message)
{
    error = message;
    // A failure leaves no partial press list behind.
    presses.clear();
    return false;
}

bool ReplayPresses::load(const std::string& path)
{
    presses.clear();
    quitFrame = 0;
    tessel::ReplayScript script;
    if (!script.load(path))
        return fail(script.getError());
    bool held = false;
    for (const auto& action : script.getActions())
    {
        const std::string where = path + ":" + std::to_string(action.line) + ": ";
        if (action.type == tessel::ReplayActionType::QUIT)
        {
            quitFrame = action.frame;
            // Actions after the quit line are ignored.
            break;
        }
        const bool down = action.type == tessel::ReplayActionType::KEY_DOWN;
        if ((!down && action.type != tessel::ReplayActionType::KEY_UP) ||
            action.key != tessel::KeyboardKey::SPACE)
            return fail(where + "only SPACE presses and releases can be measured");
        // Presses and releases must alternate; this is also what makes presses.back() below valid,
        // since a release is accepted only after a press.
        if (down == held)
            return fail(where + (down ? "SPACE is already down" : "SPACE is not down"));
        if (down)
            presses.push_back({action.frame, 0});
        else if (action.frame <= presses.back().down)
            return fail(where + "SPACE is released in the frame it was pressed");
        else
            presses.back().up = action.frame;
        held = down;
    }
    if (held)
        return fail(path + ": SPACE is still down when the replay ends");
    return true;
}
} // namespace replayfind
