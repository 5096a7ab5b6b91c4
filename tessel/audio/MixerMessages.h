#pragma once

#include <cstdint>

namespace tessel::audio
{
struct EventData;

// What the main thread asks of the mixer. `serial` counts the starts of an instance, so that
// answers about an earlier start are told apart from the current one.
struct MixerCommand
{
    enum Type : uint8_t
    {
        START,
        STOP_FADE,
        STOP_IMMEDIATE,
        SET_GAIN_PITCH,
    };

    Type type = START;
    uint32_t instanceId = 0;
    uint32_t serial = 0;
    const EventData* event = nullptr;
    float gain = 1.0F;
    float pitch = 1.0F;
};

// What the mixer tells the main thread: a start was picked up, or a play has ended.
struct MixerNotice
{
    enum Type : uint8_t
    {
        STARTED,
        FINISHED,
    };

    Type type = STARTED;
    uint32_t instanceId = 0;
    uint32_t serial = 0;
};
} // namespace tessel::audio
