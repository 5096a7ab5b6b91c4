#pragma once

#include "tessel/audio/Bank.h"
#include "tessel/audio/EventInstance.h"
#include "tessel/audio/Guid.h"
#include "tessel/audio/Result.h"
#include "tessel/core/Noncopyable.h"
#include "tessel/core/UpdateCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::audio
{
class Output;
class System;
} // namespace tessel::audio

// The game's single access point to sound: the sound system, its three banks, the per-frame
// update and the one music instance. Entities keep instances of their own and drive them
// directly; a null instance (failed creation) answers every call with an error and plays nothing.
class SoundManager : public tessel::Noncopyable
{
public:
    // The one manager, made (and its update scheduled) on the first call.
    static SoundManager& getInstance();
    virtual ~SoundManager();

    // A new, stopped instance, or a null one (logged) when the event is unknown.
    tessel::audio::EventInstance createEventInstance(const tessel::audio::Guid& guid);
    void playSound(const tessel::audio::Guid& guid);
    // The current music fades out; the given event starts as the new music.
    void playMusic(const tessel::audio::Guid& guid);
    // As playMusic, but music already playing this event goes on undisturbed: the menus share one
    // theme that must not start over when going from one to the other.
    void keepMusic(const tessel::audio::Guid& guid);
    // The current music fades out and none follows.
    void stopMusic();
    // The event last asked for as the music, also when it could not be made (missing banks); an
    // empty GUID after stopMusic.
    const tessel::audio::Guid& getMusicGuid() const { return musicGuid; }
    void update(float delta);

    // Volumes from 0 to 1: the music's (every MusicTheme event) and the effects' (all others).
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // The sound system's volume groups.
    static constexpr int32_t EFFECTS_GROUP = 0;
    static constexpr int32_t MUSIC_GROUP = 1;

    static constexpr int32_t MAX_CHANNELS = 32;

protected:
    // The game only ever uses getInstance; tests derive to make managers of their own over an
    // offline output, so they never share or reset the process's manager.
    explicit SoundManager(std::shared_ptr<tessel::audio::Output> output = nullptr);
    void scheduleUpdate();
    const std::shared_ptr<tessel::audio::System>& getSystem() const { return system; }

private:
    static void logFailure(tessel::audio::Result result);
    // One line naming the bank, so a broken or missing file can be found.
    static void logBankFailure(tessel::audio::Result result, const std::string& bankFile);

    std::shared_ptr<tessel::audio::System> system;
    std::vector<tessel::audio::Bank> banks;
    tessel::audio::EventInstance music;
    tessel::audio::Guid musicGuid;
    std::shared_ptr<tessel::UpdateCallback> updateCallback;
};
