// CPU cost of the mixer: one second of 48 kHz stereo with N voices playing, mixed in the
// 1024-frame blocks the SDL device asks for. "core%" is that cost as a share of one core.
#include "tessel/audio/EventData.h"
#include "tessel/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace tessel::audio;

namespace
{
constexpr int32_t DEVICE_RATE = 48000;
constexpr int32_t BLOCK_FRAMES = 1024;

// Looping sines; half of them at 44.1 kHz and every voice at its own pitch, so that every voice
// resamples as game sounds do.
std::vector<EventData> makeEvents(int count)
{
    std::vector<EventData> events(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        EventData& event = events[static_cast<std::size_t>(i)];
        event.loop = true;
        event.channels = 1 + i % 2;
        event.sampleRate = i % 2 == 0 ? 48000 : 44100;
        event.frameCount = event.sampleRate;
        event.samples.resize(static_cast<std::size_t>(event.frameCount * event.channels));
        for (std::size_t s = 0; s < event.samples.size(); ++s)
            event.samples[s] = 0.2F * std::sin(static_cast<float>(s) * 0.05F * static_cast<float>(i + 1));
    }
    return events;
}

void mixOneSecond(benchmark::State& state)
{
    const auto voices = static_cast<int>(state.range(0));
    const auto events = makeEvents(voices);
    Mixer mixer(DEVICE_RATE, 32);
    for (int i = 0; i < voices; ++i)
    {
        MixerCommand start;
        start.type = MixerCommand::START;
        start.instanceId = static_cast<uint32_t>(i + 1);
        start.serial = 1;
        start.event = &events[static_cast<std::size_t>(i)];
        start.gain = 0.5F;
        start.pitch = 0.9F + 0.01F * static_cast<float>(i);
        mixer.post(start);
    }
    std::vector<float> block(2 * BLOCK_FRAMES);
    std::vector<MixerNotice> notices;
    for (auto _ : state)
    {
        for (int32_t done = 0; done < DEVICE_RATE; done += BLOCK_FRAMES)
            mixer.mix(block.data(), std::min(BLOCK_FRAMES, DEVICE_RATE - done));
        mixer.takeNotices(notices);
        benchmark::DoNotOptimize(block.data());
    }
    // CPU seconds per second of sound, times 100.
    state.counters["core%"] = benchmark::Counter(static_cast<double>(state.iterations()) / 100.0,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK(mixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
