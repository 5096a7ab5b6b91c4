#pragma once

#include "tessel/audio/Output.h"

#include <SDL.h>

namespace tessel::audio
{
// The SDL2 audio device: float stereo, pulled by SDL's audio thread.
class OutputSDL : public Output
{
public:
    ~OutputSDL() override;

    bool open() override;
    int32_t getSampleRate() const override { return sampleRate; }
    void start(Mixer& newMixer) override;
    void close() override;

private:
    static void fill(void* userData, Uint8* stream, int length);

    SDL_AudioDeviceID device = 0;
    bool subsystemStarted = false;
    int32_t sampleRate = 48000;
    Mixer* mixer = nullptr;
};
} // namespace tessel::audio
