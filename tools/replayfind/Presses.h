#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace replayfind
{
class GameRun;

// One press of the button: down at the start of frame `down`, up at the start of frame `up`.
struct Press
{
    uint64_t down = 0;
    uint64_t up = 0;

    uint64_t getHold() const { return up - down; }
};

// Whether the presses hold the button down in frame `frame`.
bool isDown(const std::vector<Press>& presses, uint64_t frame);

// Plays the presses on the run up to and including frame `lastFrame`.
void play(GameRun& run, const std::vector<Press>& presses, uint64_t lastFrame);

// The presses of a level's replay, as `grimvale -test LEVEL --replay FILE` plays them: SPACE
// pressed and released, in order, with the quit frame. Anything else in it is refused, with the
// line that has it: these are the replays the search and the naive player write.
class ReplayPresses
{
public:
    bool load(const std::string& path);

    const std::vector<Press>& getPresses() const { return presses; }
    // The frame of the replay's quit line; 0 when it has none.
    uint64_t getQuitFrame() const { return quitFrame; }
    const std::string& getError() const { return error; }

private:
    bool fail(const std::string& message);

    std::vector<Press> presses;
    uint64_t quitFrame = 0;
    std::string error;
};
} // namespace replayfind
