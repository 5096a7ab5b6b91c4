/*
 * Plays the mixer through waveOut using four blocks of 1024 stereo float frames, about 85 ms
 * queued at 48 kHz. open creates an auto-reset event that the driver signals when a block
 * finishes, opens the device and prepares the blocks. start fills and queues all four and starts a
 * worker thread that refills finished blocks each time the event fires. close stops the thread
 * first, then resets, unprepares and closes the device, and frees the event last.
 */
#include "tessel/audio/win/OutputWaveOut.h"

#include "tessel/audio/Mixer.h"

#include <algorithm>
#include <string>

namespace tessel::audio
{
std::shared_ptr<Output> Output::createDevice()
{
    return std::make_shared<OutputWaveOut>();
}

OutputWaveOut::~OutputWaveOut()
{
    close();
}

bool OutputWaveOut::open()
{
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
    format.nChannels = 2;
    format.nSamplesPerSec = SAMPLE_RATE;
    format.wBitsPerSample = 32;
    format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    // Auto-reset: several blocks finishing before the thread wakes can give a single wake-up,
    // which is why run scans every header.
    blockDone = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const MMRESULT result = blockDone ? waveOutOpen(&device, WAVE_MAPPER, &format,
                                                    reinterpret_cast<DWORD_PTR>(blockDone), 0, CALLBACK_EVENT)
                                      : MMSYSERR_NOMEM;
    if (result != MMSYSERR_NOERROR)
    {
        error = "waveOutOpen failed with " + std::to_string(result);
        // Cleared so close skips the device steps and only releases the event.
        device = nullptr;
        close();
        return false;
    }
    for (std::size_t i = 0; i < BLOCK_COUNT; ++i)
    {
        blocks[i].assign(static_cast<std::size_t>(BLOCK_FRAMES) * 2, 0.0F);
        headers[i] = {};
        headers[i].lpData = reinterpret_cast<LPSTR>(blocks[i].data());
        headers[i].dwBufferLength = static_cast<DWORD>(blocks[i].size() * sizeof(float));
        waveOutPrepareHeader(device, &headers[i], sizeof(WAVEHDR));
    }
    return true;
}

void OutputWaveOut::start(Mixer& newMixer)
{
    if (!device || running)
        return;
    // Set before the thread runs, so it never sees it change.
    mixer = &newMixer;
    running = true;
    for (WAVEHDR& header : headers)
        fill(header);
    // The blocks are queued before the thread exists, so the first event it waits for comes from
    // one of them.
    worker = std::thread(&OutputWaveOut::run, this);
}

void OutputWaveOut::fill(WAVEHDR& header)
{
    auto* samples = reinterpret_cast<float*>(header.lpData);
    if (mixer)
        mixer->mix(samples, BLOCK_FRAMES);
    else
        std::fill(samples, samples + BLOCK_FRAMES * 2, 0.0F);
    waveOutWrite(device, &header, sizeof(WAVEHDR));
}

void OutputWaveOut::run()
{
    while (running)
    {
        WaitForSingleObject(blockDone, INFINITE);
        if (!running)
            break;
        for (WAVEHDR& header : headers)
            if (header.dwFlags & WHDR_DONE)
                fill(header);
    }
}

void OutputWaveOut::close()
{
    running = false;
    // Wakes the thread out of its infinite wait so that join can return.
    if (blockDone)
        SetEvent(blockDone);
    // After the thread has stopped the mixer is no longer touched.
    if (worker.joinable())
        worker.join();
    if (device)
    {
        // Hands every queued block back so each can be unprepared before the device closes.
        waveOutReset(device);
        for (WAVEHDR& header : headers)
            if (header.dwFlags & WHDR_PREPARED)
                waveOutUnprepareHeader(device, &header, sizeof(WAVEHDR));
        waveOutClose(device);
        device = nullptr;
    }
    if (blockDone)
    {
        CloseHandle(blockDone);
        blockDone = nullptr;
    }
    mixer = nullptr;
}
} // namespace tessel::audio
