// Plays every event the game uses through the platform's audio device, one after the other, so
// the banks can be listened to without playing a level. Loops play for two seconds, the wall
// slide sweeping its "Speed" from 0 to 1.
//
// With --loudness FILE.wav... it plays nothing and lists how loud each sound file is instead.
#include "tessel/audio/Loudness.h"
#include "tessel/audio/System.h"
#include "tessel/audio/WavFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

using namespace tessel::audio;

namespace
{
struct NamedEvent
{
    const char* guid;
    const char* name;
};

const NamedEvent EVENTS[] = {
    {"{0046c7a1-f1bc-4207-99d5-0e79a1b027a4}", "player spawn"},
    {"{827f2b65-6464-45fd-992b-f749f91f8e2d}", "jump"},
    {"{ca047346-ae87-4f28-83ef-42dde3c5bdd6}", "bounce-pad jump"},
    {"{ac69e318-49b4-4e5f-b746-3dbbaa3140b4}", "wall hit"},
    {"{6dd6fa20-28d9-4999-a966-fb414a96feda}", "death"},
    {"{d7d1beae-0063-45f2-aa5f-c26ed8d0ffcf}", "wall slide"},
    {"{c3a296a7-9102-47a9-99ee-b21b616b3c9a}", "step"},
    {"{08555c24-9f36-46d8-91c7-929477ff04aa}", "checkpoint lit"},
    {"{3031a8b1-f861-47db-ae39-b0b7d642d63a}", "lever pulled"},
    {"{3968b140-f549-4354-a898-8b14bc4798fc}", "lever trail travelling"},
    {"{987da829-4397-4e3e-9bb5-53f6a59bce92}", "object breaks"},
    {"{327c5f6f-bf67-46e8-877e-569ddecd1a0b}", "object activated"},
    {"{30c6091b-9100-4948-ad9d-e558f9d31f73}", "level music"},
};

constexpr auto FRAME = std::chrono::milliseconds(16);
constexpr int LOOP_FRAMES = 120;

// Runs frames until the instance has stopped, or for LOOP_FRAMES and then fades it out.
void play(System& system, EventInstance& instance)
{
    ParameterInstance speed;
    instance.getParameter("Speed", speed);
    instance.start();
    PlaybackState state = PLAYBACK_STARTING;
    for (int frame = 0; state != PLAYBACK_STOPPED; ++frame)
    {
        speed.setValue(static_cast<float>(frame) / LOOP_FRAMES);
        if (frame == LOOP_FRAMES)
            instance.stop(STOP_ALLOWFADEOUT);
        std::this_thread::sleep_for(FRAME);
        system.update();
        instance.getPlaybackState(state);
    }
}
std::string level(double value, const char* unit)
{
    if (!std::isfinite(value))
        return std::string("-inf ") + unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %s", value, unit);
    return text;
}

// One line a file; a file that cannot be read is named with the reason, and fails the run.
int listLoudness(int count, char** files)
{
    int status = 0;
    std::printf("%-32s %9s %12s %12s %16s %12s\n", "file", "length", "peak", "RMS", "loudest 400 ms",
                "integrated");
    for (int i = 0; i < count; ++i)
    {
        WavFile sound;
        std::string error;
        if (!sound.read(files[i], error))
        {
            std::fprintf(stderr, "soundcheck: %s: %s\n", files[i], error.c_str());
            status = 1;
            continue;
        }
        const Loudness loudness = Loudness::measure(sound);
        char length[32];
        std::snprintf(length, sizeof length, "%.2f s", loudness.seconds);
        std::printf("%-32s %9s %12s %12s %16s %12s\n", files[i], length,
                    level(loudness.peakDb, "dBFS").c_str(), level(loudness.rmsDb, "dBFS").c_str(),
                    level(loudness.loudestWindowDb, "dBFS").c_str(),
                    level(loudness.integratedLufs, "LUFS").c_str());
    }
    return status;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--loudness") == 0)
    {
        if (argc < 3)
        {
            std::fprintf(stderr, "usage: soundcheck --loudness FILE.wav...\n");
            return 2;
        }
        return listLoudness(argc - 2, argv + 2);
    }

    const std::string folder = argc > 1 ? argv[1] : "Resources";
    std::shared_ptr<System> system;
    Result result = System::create(system, INTERFACE_VERSION);
    if (result == OK)
        result = system->initialize(32);
    for (const char* bank : {"Master Bank.bank", "sounds.bank", "background.bank"})
    {
        if (result == OK)
            result = system->loadBankFile(folder + "/" + bank);
    }
    if (result != OK)
    {
        std::fprintf(stderr, "soundcheck: %s\n", resultText(result));
        return 1;
    }
    for (const auto& event : EVENTS)
    {
        EventDescription description;
        EventInstance instance;
        result = system->getEventByID(*Guid::parse(event.guid), description);
        if (result == OK)
            result = description.createInstance(instance);
        std::printf("%-24s %s\n", event.name, resultText(result));
        std::fflush(stdout);
        play(*system, instance);
        instance.release();
    }
    system->release();
    return 0;
}
