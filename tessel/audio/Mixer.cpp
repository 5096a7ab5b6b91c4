/*
 * Mixes event voices into interleaved stereo on the audio thread, steered by commands from the
 * main thread. post and takeNotices run on the main thread under exchangeMutex. mix only ever
 * tries that lock, so it never waits: commands posted while the lock is held are applied in a
 * later block, and notices it cannot hand over stay queued. Each mix clears the output, applies
 * commands in posting order, adds every active voice, passes the sum through the limiter and then
 * publishes STARTED and FINISHED notices.
 */
#include "tessel/audio/Mixer.h"

#include "tessel/audio/EventData.h"

#include <algorithm>
#include <cmath>

namespace tessel::audio
{
namespace
{
constexpr std::size_t RESERVED_MESSAGES = 1024;
} // namespace

Mixer::Mixer(int32_t sampleRate, int32_t maxVoices)
    : sampleRate(std::max(sampleRate, 1)), voices(static_cast<std::size_t>(std::max(maxVoices, 1))),
      limiter(sampleRate)
{
    // The vectors are swapped rather than copied, so capacity reserved here moves between inbox,
    // commands, outbox and notices.
    inbox.reserve(RESERVED_MESSAGES);
    outbox.reserve(RESERVED_MESSAGES);
    commands.reserve(RESERVED_MESSAGES);
    notices.reserve(RESERVED_MESSAGES);
}

void Mixer::post(const MixerCommand& command)
{
    const std::lock_guard<std::mutex> lock(exchangeMutex);
    inbox.push_back(command);
}

void Mixer::takeNotices(std::vector<MixerNotice>& taken)
{
    // Cleared first because the caller's vector becomes the next outbox.
    taken.clear();
    const std::lock_guard<std::mutex> lock(exchangeMutex);
    taken.swap(outbox);
}

void Mixer::takeCommands()
{
    // If the main thread holds the lock, this block runs without new commands, and they wait in
    // inbox.
    std::unique_lock<std::mutex> lock(exchangeMutex, std::try_to_lock);
    if (lock.owns_lock())
        commands.swap(inbox);
}

void Mixer::publishNotices()
{
    if (notices.empty())
        return;
    std::unique_lock<std::mutex> lock(exchangeMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return; // kept for the next block
    outbox.insert(outbox.end(), notices.begin(), notices.end());
    notices.clear();
}

void Mixer::mix(float* output, int32_t frames)
{
    std::fill(output, output + 2 * static_cast<std::ptrdiff_t>(frames), 0.0F);
    takeCommands();
    for (const auto& command : commands)
        apply(command);
    commands.clear();

    for (auto& voice : voices)
    {
        if (voice.active)
            render(voice, output, frames);
    }
    limiter.process(output, frames);
    publishNotices();
}

void Mixer::apply(const MixerCommand& command)
{
    switch (command.type)
    {
    case MixerCommand::START:
        start(command);
        break;
    case MixerCommand::STOP_FADE:
    case MixerCommand::STOP_IMMEDIATE:
        stop(command);
        break;
    case MixerCommand::SET_GAIN_PITCH:
        setGainPitch(command);
        break;
    }
}

Mixer::Voice* Mixer::findVoice(uint32_t instanceId)
{
    for (auto& voice : voices)
    {
        if (voice.active && voice.reports && voice.instanceId == instanceId)
            return &voice;
    }
    return nullptr;
}

// A free voice, else the oldest fading leftover, else the oldest one-shot (it is cut). Looping
// voices such as music are never taken, so a crowd of effects cannot silence them.
Mixer::Voice* Mixer::allocateVoice()
{
    Voice* best = nullptr;
    int bestRank = 3;
    for (auto& voice : voices)
    {
        // Rank 0 is free, 1 is a leftover still fading after a restart (no longer reporting), 2 is
        // a one-shot and 3 is looping. Ties go to the smaller startOrder. Because nothing beats
        // the initial bestRank of 3, a mixer full of looping voices returns nullptr.
        const int rank = !voice.active ? 0 : !voice.reports ? 1 : !voice.event->loop ? 2 : 3;
        if (rank < bestRank || (rank == bestRank && best && rank < 3 && voice.startOrder < best->startOrder))
        {
            best = &voice;
            bestRank = rank;
        }
    }
    if (best && best->active)
        finish(*best);
    return best;
}

void Mixer::start(const MixerCommand& command)
{
    // A restart lets the old play ramp out on its own voice while the new one begins at frame 0.
    if (Voice* previous = findVoice(command.instanceId))
    {
        // The old voice stops reporting, so its end sends no FINISHED and findVoice no longer
        // finds it for this instance.
        previous->reports = false;
        fadeOut(*previous, RAMP_FRAMES);
    }
    Voice* voice = command.event ? allocateVoice() : nullptr;
    if (!voice)
    {
        // With no event or no voice to take, the instance is reported finished at once.
        notices.push_back({MixerNotice::FINISHED, command.instanceId, command.serial});
        return;
    }
    *voice = Voice{};
    voice->event = command.event;
    voice->instanceId = command.instanceId;
    voice->serial = command.serial;
    voice->active = true;
    voice->startOrder = ++startCounter;
    voice->pitch = command.pitch;
    rampGain(*voice, command.gain, RAMP_FRAMES);
    notices.push_back({MixerNotice::STARTED, command.instanceId, command.serial});
}

void Mixer::stop(const MixerCommand& command)
{
    Voice* voice = findVoice(command.instanceId);
    if (!voice)
    {
        // Already over (or never got a voice): the main thread still waits to hear it ended.
        notices.push_back({MixerNotice::FINISHED, command.instanceId, command.serial});
        return;
    }
    voice->serial = command.serial;
    // Example: a 0.5 s fade-out at 48000 Hz gives 24000 frames; an immediate stop still ramps over
    // RAMP_FRAMES.
    const auto fadeFrames = command.type == MixerCommand::STOP_FADE
                                ? std::llround(static_cast<double>(voice->event->fadeOutSeconds) * sampleRate)
                                : 0LL;
    fadeOut(*voice, std::max<int64_t>(fadeFrames, RAMP_FRAMES));
}

// Fades from the present level; a fade already shorter than the new one is left alone.
void Mixer::fadeOut(Voice& voice, int64_t frames)
{
    if (voice.fadeFrames > 0)
    {
        if (voice.fadeLeft <= frames)
            return;
        // Restarting from the current level keeps the ramp continuous: fadeFrom 1 with 40 of 100
        // frames left becomes 0.4, which then falls to 0 over the new length.
        voice.fadeFrom *= static_cast<float>(voice.fadeLeft) / static_cast<float>(voice.fadeFrames);
    }
    voice.fadeFrames = frames;
    voice.fadeLeft = frames;
}

void Mixer::setGainPitch(const MixerCommand& command)
{
    if (Voice* voice = findVoice(command.instanceId))
    {
        voice->pitch = command.pitch;
        rampGain(*voice, command.gain, RAMP_FRAMES);
    }
}

void Mixer::rampGain(Voice& voice, float target, int32_t frames)
{
    // A linear step per frame, which render adds once per frame until gainRampLeft reaches 0.
    voice.gainStep = (target - voice.gain) / static_cast<float>(frames);
    voice.gainRampLeft = frames;
}

void Mixer::finish(Voice& voice)
{
    if (voice.reports)
        notices.push_back({MixerNotice::FINISHED, voice.instanceId, voice.serial});
    voice.active = false;
}

void Mixer::render(Voice& voice, float* accumulator, int32_t frames)
{
    const EventData& event = *voice.event;
    const float* samples = event.samples.data();
    const int64_t length = event.frameCount;
    const int32_t channels = event.channels;
    // Source frames advanced per output frame: a 44100 Hz event in a 48000 Hz mixer at pitch 1
    // steps 0.91875.
    const double step = static_cast<double>(event.sampleRate) / sampleRate * voice.pitch;

    for (int32_t i = 0; i < frames; ++i)
    {
        const auto index = static_cast<int64_t>(voice.position);
        const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
        // At the last frame a loop interpolates towards frame 0, and a one-shot interpolates
        // towards silence.
        const int64_t nextIndex = index + 1 < length ? index + 1 : (event.loop ? 0 : -1);
        const float fade = voice.fadeFrames > 0 ? voice.fadeFrom * static_cast<float>(voice.fadeLeft) /
                                                      static_cast<float>(voice.fadeFrames)
                                                : 1.0F;
        const float level = voice.gain * fade;
        for (int32_t channel = 0; channel < 2; ++channel)
        {
            // A mono event feeds both output channels from its only channel.
            const int32_t source = std::min(channel, channels - 1);
            const float current = samples[index * channels + source];
            const float next = nextIndex >= 0 ? samples[nextIndex * channels + source] : 0.0F;
            accumulator[2 * i + channel] += (current + (next - current) * fraction) * level;
        }

        if (voice.gainRampLeft > 0)
        {
            voice.gain += voice.gainStep;
            --voice.gainRampLeft;
        }
        // The fade ends the voice once its level reaches zero.
        if (voice.fadeFrames > 0 && --voice.fadeLeft == 0)
        {
            finish(voice);
            return;
        }
        voice.position += step;
        if (voice.position >= static_cast<double>(length))
        {
            if (!event.loop)
            {
                finish(voice);
                return;
            }
            // fmod keeps the overshoot, so a loop resumes at the exact fraction past its start.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
        }
    }
}
} // namespace tessel::audio
