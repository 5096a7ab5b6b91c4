#pragma once

#include "Box.h"
#include "Presses.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace replayfind
{
class GameRun;

// What a measurement needs to know of one frame of a run, as it stands after the frame (and as
// that frame's picture shows it).
struct TrackFrame
{
    bool alive = false;
    bool grounded = false;
    bool finished = false;
    int32_t deaths = 0;
    // Where in the level's list of checkpoints the one runners come back to stands; -1: the start.
    int32_t checkPoint = -1;
    Box runner;
    // The centre of the camera's view and half its size: the frame shows this rectangle.
    tessel::Vector2 camera;
    tessel::Vector2 halfView;

    Box getView() const
    {
        return {camera.x - halfView.x, camera.y - halfView.y, camera.x + halfView.x, camera.y + halfView.y};
    }
};

// A whole run of presses, frame by frame: played in a child process, so the run it starts from
// keeps its state for what comes next.
class RunTrack
{
public:
    // Plays the presses from the run's state until the level is finished or `lastFrame` has run.
    // False when the child could not be made or did not report.
    bool record(GameRun& run, const std::vector<Press>& presses, uint64_t lastFrame);

    // Index: the frame number (0: the run's state before it was played on).
    const std::vector<TrackFrame>& getFrames() const { return frames; }
    // The last frame played: the finish's when `isFinished()`.
    uint64_t getLastFrame() const { return frames.empty() ? 0 : frames.size() - 1; }
    bool isFinished() const { return !frames.empty() && frames.back().finished; }

    static TrackFrame capture(const GameRun& run);

private:
    std::vector<TrackFrame> frames;
};
} // namespace replayfind
