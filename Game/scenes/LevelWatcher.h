#pragma once

#include "tessel/core/Noncopyable.h"
#include "tessel/core/UpdateCallback.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Grimvale
{
// Plays a level file of the player's again whenever it changes, so a designer saving in an editor
// sees the new version at once. About twice a second (of frame time) it looks at the file's size
// and time of change, nothing more; a changed file that can be played starts afresh, whatever
// screen is up. A file caught half saved, or saved broken, keeps what runs and says why in the log;
// the next save that is good starts it.
class LevelWatcher : public tessel::Noncopyable
{
public:
    static constexpr float POLL_INTERVAL = 0.5F; // seconds

    explicit LevelWatcher(std::string levelPath);
    ~LevelWatcher();

    // One frame's time; looks at the file when the interval has passed.
    void update(float delta);
    // Looks at the file now, restarting the level when it changed and can be played.
    void poll();

    // Restarts so far, and the changes that could not be played.
    uint32_t getRestarts() const { return restarts; }
    uint32_t getRefusals() const { return refusals; }

private:
    // What tells one version of the file from the next without reading it.
    struct Stamp
    {
        bool regular = false;
        uintmax_t size = 0;
        int64_t changed = 0; // the file system's clock, its own units

        bool operator==(const Stamp& other) const
        {
            return regular == other.regular && size == other.size && changed == other.changed;
        }
    };

    Stamp stampNow() const;
    void restart();

    std::string path;
    Stamp seen;
    float sinceLastPoll = 0.0F;
    uint32_t restarts = 0;
    uint32_t refusals = 0;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
} // namespace Grimvale
