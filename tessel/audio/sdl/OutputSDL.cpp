/*
 * Plays the mixer through an SDL2 audio device. open starts the SDL audio subsystem and asks for
 * 48 kHz float stereo in 1024-frame buffers, letting SDL choose another frequency and recording
 * the one obtained. start installs the mixer and unpauses the device, and SDL's audio thread then
 * calls fill for each buffer. close undoes both steps, checking each one, so it can run after a
 * failed open, from the destructor and more than once.
 */
#include "tessel/audio/sdl/OutputSDL.h"

#include "tessel/audio/Mixer.h"

namespace tessel::audio
{
std::shared_ptr<Output> Output::createDevice()
{
    return std::make_shared<OutputSDL>();
}

OutputSDL::~OutputSDL()
{
    close();
}

bool OutputSDL::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        error = SDL_GetError();
        return false;
    }
    subsystemStarted = true;

    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &OutputSDL::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // Only the frequency may differ from what was asked; SDL converts channels and format, so fill
    // can assume float stereo.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0)
    {
        error = SDL_GetError();
        // Quits the subsystem started above, since device is still 0.
        close();
        return false;
    }
    sampleRate = obtained.freq;
    return true;
}

void OutputSDL::start(Mixer& newMixer)
{
    // Set before the device runs, so the audio thread never sees it change.
    mixer = &newMixer;
    SDL_PauseAudioDevice(device, 0);
}

void OutputSDL::close()
{
    if (device != 0)
    {
        // Waits for a running callback to return, so the mixer is free afterwards.
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    mixer = nullptr;
    if (subsystemStarted)
    {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
    }
}

void OutputSDL::fill(void* userData, Uint8* stream, int length)
{
    auto* output = static_cast<OutputSDL*>(userData);
    auto* samples = reinterpret_cast<float*>(stream);
    // Stereo float frames are 8 bytes, so an 8192-byte buffer is 1024 frames.
    const int frames = length / static_cast<int>(2 * sizeof(float));
    if (output->mixer)
        output->mixer->mix(samples, frames);
    else
        SDL_memset(stream, 0, static_cast<std::size_t>(length));
}
} // namespace tessel::audio
