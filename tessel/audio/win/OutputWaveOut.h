#pragma once

#include "tessel/audio/Output.h"

// The multimedia headers still use the old near and far qualifiers, which WindowsHeaders.h undoes,
// and need windows.h first.
#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>

#include "tessel/core/win/WindowsHeaders.h"

#include <array>
#include <atomic>
#include <thread>
#include <vector>

namespace tessel::audio
{
// The Windows audio device through waveOut: float stereo at 48 kHz, a ring of blocks refilled by
// a thread of its own whenever the device hands one back.
class OutputWaveOut : public Output
{
public:
    ~OutputWaveOut() override;

    bool open() override;
    int32_t getSampleRate() const override { return SAMPLE_RATE; }
    void start(Mixer& newMixer) override;
    void close() override;

private:
    static constexpr int32_t SAMPLE_RATE = 48000;
    static constexpr int32_t BLOCK_FRAMES = 1024;
    static constexpr std::size_t BLOCK_COUNT = 4;

    void run();
    void fill(WAVEHDR& header);

    HWAVEOUT device = nullptr;
    HANDLE blockDone = nullptr;
    std::array<WAVEHDR, BLOCK_COUNT> headers{};
    std::array<std::vector<float>, BLOCK_COUNT> blocks;
    std::thread worker;
    std::atomic<bool> running{false};
    Mixer* mixer = nullptr;
};
} // namespace tessel::audio
