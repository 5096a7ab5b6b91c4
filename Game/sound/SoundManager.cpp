/*
 * Wraps the tessel audio system as one process-wide manager. The constructor creates and
 * initializes the system, loads the banks in order and puts every music theme event in the music
 * volume group; getInstance then hooks update into the engine's per-frame callbacks. Sound effects
 * are instances released right after they start, while one music instance and its GUID are kept so
 * keepMusic can leave matching music playing. Failures are logged and the call returns, so a
 * missing system or bank leaves the game silent rather than stopped.
 */
#include "sound/SoundManager.h"

#include "sound/MusicTheme.h"

#include "tessel/audio/EventDescription.h"
#include "tessel/audio/System.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <string>

using tessel::audio::Result;

namespace
{
// Never deleted: the manager lives until the process ends.
SoundManager* instance = nullptr;

// Loaded in this order, and the loop stops at the first failure, so a failed bank leaves every
// later one unloaded.
const char* const BANK_FILES[] = {"Master Bank.bank", "sounds.bank", "background.bank"};

// Without an engine file system this returns "", loadBankFile gets an empty path, and the bank log
// falls back to naming the bare file name.
std::string resolve(const std::string& filename)
{
    const auto& fileSystem = tessel::theEngine().getFileSystem();
    return fileSystem ? fileSystem->getPath(filename) : std::string();
}
} // namespace

// Scheduling happens here and not in the constructor, so managers that tests derive are never
// hooked into the engine's frame loop unless they call scheduleUpdate themselves.
SoundManager& SoundManager::getInstance()
{
    if (!instance)
    {
        instance = new SoundManager();
        instance->scheduleUpdate();
    }
    return *instance;
}

SoundManager::SoundManager(std::shared_ptr<tessel::audio::Output> output)
{
    // result carries through each step: a failed create skips initialize, and any failure here
    // makes the bank loop break on its first pass.
    Result result = tessel::audio::System::create(system, tessel::audio::INTERFACE_VERSION);
    if (result == tessel::audio::OK)
        result = system->initialize(MAX_CHANNELS, std::move(output));
    if (result != tessel::audio::OK)
        logFailure(result);
    // The banks build on one another: the first that fails ends the loading.
    for (const char* filename : BANK_FILES)
    {
        if (result != tessel::audio::OK)
            break;
        tessel::audio::Bank bank;
        const std::string path = resolve(filename);
        result = system->loadBankFile(path, &bank);
        if (result == tessel::audio::OK)
            banks.push_back(bank);
        else
            logBankFailure(result, path.empty() ? filename : path);
    }
    // This tests system, not result, so the music group is still assigned when initialize or a
    // bank failed but a system exists.
    if (system)
    {
        for (const auto& guid : MusicTheme::all())
            system->setEventGroup(guid, MUSIC_GROUP);
    }
}

// The callback is removed first because its lambda captures this; left registered, the engine
// would call update on a destroyed manager.
SoundManager::~SoundManager()
{
    if (updateCallback)
        tessel::theEngine().removeUpdateCallback(updateCallback);
    if (system)
        system->release();
}

// Calling this twice registers one callback only.
void SoundManager::scheduleUpdate()
{
    if (updateCallback)
        return;
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
}

void SoundManager::logFailure(Result result)
{
    tessel::log("Failed to create FMO system: %s", tessel::audio::resultText(result));
}

void SoundManager::logBankFailure(Result result, const std::string& bankFile)
{
    tessel::log("Failed to create FMO system: %s Sound bank \"%s\" not loaded; the game goes on without "
                "its sounds.",
                tessel::audio::resultText(result), bankFile.c_str());
}

void SoundManager::update(float /*delta*/)
{
    // Without a system every frame logs ERR_INVALID_HANDLE.
    const Result result = system ? system->update() : tessel::audio::ERR_INVALID_HANDLE;
    if (result != tessel::audio::OK)
        logFailure(result);
}

// On failure this returns a default-constructed instance, which tests false, so callers check it
// as playSound does.
tessel::audio::EventInstance SoundManager::createEventInstance(const tessel::audio::Guid& guid)
{
    tessel::audio::EventDescription description;
    Result result = system ? system->getEventByID(guid, description) : tessel::audio::ERR_INVALID_HANDLE;
    tessel::audio::EventInstance created;
    if (result == tessel::audio::OK)
        result = description.createInstance(created);
    if (result != tessel::audio::OK)
    {
        logFailure(result);
        return {};
    }
    return created;
}

void SoundManager::playSound(const tessel::audio::Guid& guid)
{
    tessel::audio::EventInstance sound = createEventInstance(guid);
    if (!sound)
        return;
    const Result result = sound.start();
    // Released whatever the start said: the system frees it once it has played.
    sound.release();
    if (result != tessel::audio::OK)
        logFailure(result);
}

void SoundManager::playMusic(const tessel::audio::Guid& guid)
{
    // stopMusic clears musicGuid; it is then set before creation, so getMusicGuid reports the
    // request even when the instance cannot be made.
    stopMusic();
    musicGuid = guid;
    music = createEventInstance(guid);
    if (music)
    {
        const Result result = music.start();
        if (result != tessel::audio::OK)
            logFailure(result);
    }
}

void SoundManager::keepMusic(const tessel::audio::Guid& guid)
{
    // Calling keepMusic twice with the menu theme returns early the second time; if the first
    // creation failed, music is null and it tries again.
    if (music && musicGuid == guid)
        return;
    playMusic(guid);
}

void SoundManager::stopMusic()
{
    musicGuid = tessel::audio::Guid();
    if (!music)
        return;
    music.release();
    const Result result = music.stop(tessel::audio::STOP_ALLOWFADEOUT);
    if (result != tessel::audio::OK)
        logFailure(result);
    // Reset to null so the next keepMusic sees no current music and starts the asked-for event.
    music = tessel::audio::EventInstance();
}

void SoundManager::setMusicVolume(float volume)
{
    if (system)
        system->setGroupVolume(MUSIC_GROUP, volume);
}

void SoundManager::setEffectsVolume(float volume)
{
    if (system)
        system->setGroupVolume(EFFECTS_GROUP, volume);
}
