#pragma once

#include "Route.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Grimvale
{
class GameScene;
}

namespace replayfind
{
// What the search needs to know about the running level after a frame.
struct Probe
{
    bool alive = false;
    bool finished = false;
    bool checkPointLit = false;
    int32_t deaths = 0;
    // Solid objects opened up so far (broken, melted, opened by a lever) and levers pulled: a way may
    // need that first.
    int32_t opened = 0;
    float x = 0.0F;
    float y = 0.0F;
};

// One game process, started as `grimvale -test LEVEL --renderer empty --fixed-step --seed 1` would
// be, stepped frame by frame with the one button (SPACE) pressed and released between frames, exactly
// where a replay's key-down and key-up lines would act.
class GameRun
{
public:
    // False when the engine or the level does not start.
    bool start(const std::string& levelFile, const std::string& resourceFolder);

    // Runs one frame; presses or releases first when asked.
    void frame(bool buttonDown);
    uint64_t getFrame() const { return frameNumber; }
    bool isButtonDown() const { return buttonDown; }
    // Off: frames no longer follow the runner along the route (getProgress() stands still), which
    // spares a look at every object each frame for runs that only need the end.
    void setTracking(bool on) { tracking = on; }

    Probe probe() const;
    const Route& getRoute() const { return route; }
    // Route progress of the runner at the last frame it was alive, plus a little for each solid
    // object opened, so that breaking a block or pulling a lever counts as getting on.
    float getProgress() const { return progress + OPENED_WORTH * static_cast<float>(opened); }

    static constexpr float OPENED_WORTH = 0.1F;

    std::shared_ptr<Grimvale::GameScene> getScene() const { return scene(); }

private:
    std::shared_ptr<Grimvale::GameScene> scene() const;

    uint64_t frameNumber = 0;
    bool buttonDown = false;
    bool tracking = true;
    Route route;
    RouteTracker tracker;
    float progress = 0.0F;
    int32_t opened = 0;
};
} // namespace replayfind
