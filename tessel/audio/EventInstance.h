#pragma once

#include "tessel/audio/Result.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::audio
{
class ParameterInstance;
class System;

enum PlaybackState : int32_t
{
    PLAYBACK_PLAYING = 0,
    PLAYBACK_SUSTAINING = 1,
    PLAYBACK_STOPPED = 2,
    PLAYBACK_STARTING = 3, // started, not yet picked up by the mixer
    PLAYBACK_STOPPING = 4, // fading out
};

enum StopMode : int32_t
{
    STOP_ALLOWFADEOUT = 0,
    STOP_IMMEDIATE = 1,
};

// A handle to one playing (or playable) copy of an event. Handles are cheap values; a default
// one is "null", and every call through a null, released or stale handle answers
// ERR_INVALID_HANDLE and does nothing.
class EventInstance
{
public:
    EventInstance() = default;

    explicit operator bool() const { return id != 0; }
    bool isValid() const;

    // Plays from the beginning, also when already playing.
    Result start();
    Result stop(int32_t mode);
    // Frees the instance in the first `update` that finds it stopped; a playing one plays to
    // its end first (or until a later `stop` through this handle).
    Result release();
    Result getPlaybackState(PlaybackState& state) const;
    Result getParameter(const std::string& name, ParameterInstance& parameter) const;

private:
    friend class System;
    EventInstance(std::weak_ptr<System> system, uint32_t id) : system(std::move(system)), id(id) {}

    std::weak_ptr<System> system;
    uint32_t id = 0;
};
} // namespace tessel::audio
