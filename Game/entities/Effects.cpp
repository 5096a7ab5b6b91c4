/*
 * Helpers that build sprites, particle systems and sound instances, and wrap sound handles so that
 * an empty handle is skipped. Sound instances come from the SoundManager singleton and are looked
 * up by a GUID parsed from text.
 */
#include "entities/Effects.h"

#include "sound/SoundManager.h"
#include "tessel/core/Log.h"

namespace Grimvale::effects
{
std::shared_ptr<tessel::scene::Sprite> makeSprite(const std::string& fileName)
{
    auto sprite = std::make_shared<tessel::scene::Sprite>();
    // The load result is not checked, so a missing file still yields a sprite; Debris copes with
    // this through its fallback size.
    sprite->initFromFile(fileName);
    return sprite;
}

std::shared_ptr<tessel::scene::ParticleSystem> makeParticles(const std::string& fileName, bool emitting)
{
    auto particles = std::make_shared<tessel::scene::ParticleSystem>();
    particles->initFromFile(fileName);
    // The system is started or stopped right after loading, as the caller asks.
    if (emitting)
        particles->resume();
    else
        particles->stop();
    return particles;
}

void addParticles(const std::shared_ptr<tessel::scene::Node>& parent, const std::string& fileName,
                  const tessel::Vector2& position, float z)
{
    if (!parent)
        return;
    // A one-off effect that could not load would never finish and so never leave its parent.
    auto particles = tessel::scene::ParticleSystem::createFromFile(fileName);
    if (!particles)
        return;
    particles->setPosition(position);
    particles->setZ(z);
    parent->addChild(particles);
}

tessel::audio::Guid soundGuid(const char* text)
{
    // Text that does not parse gives a default GUID instead of failing, and the manager decides
    // what that yields.
    return tessel::audio::Guid::parse(text).value_or(tessel::audio::Guid());
}

tessel::audio::EventInstance makeSound(const char* guidText)
{
    return SoundManager::getInstance().createEventInstance(soundGuid(guidText));
}

void playOnce(const char* guidText)
{
    tessel::audio::EventInstance sound = makeSound(guidText);
    // An instance that could not be made is skipped without a log.
    if (!sound)
        return;
    const tessel::audio::Result result = sound.start();
    // Released right after starting, so the caller keeps no handle to stop or free.
    sound.release();
    if (result != tessel::audio::OK)
        tessel::log("Failed to create FMO system: %s", tessel::audio::resultText(result));
}

void start(tessel::audio::EventInstance& sound)
{
    if (sound)
        sound.start();
}

void stop(tessel::audio::EventInstance& sound, bool immediately)
{
    if (sound)
        sound.stop(immediately ? tessel::audio::STOP_IMMEDIATE : tessel::audio::STOP_ALLOWFADEOUT);
}

void release(tessel::audio::EventInstance& sound)
{
    if (sound)
        sound.release();
    // Resetting to an empty handle makes any later start, stop or release on it do nothing.
    sound = tessel::audio::EventInstance();
}

bool isPlayingOrStarting(const tessel::audio::EventInstance& sound)
{
    // The state starts as stopped, and an empty handle or a failed query counts as not playing.
    tessel::audio::PlaybackState state = tessel::audio::PLAYBACK_STOPPED;
    if (!sound || sound.getPlaybackState(state) != tessel::audio::OK)
        return false;
    return state == tessel::audio::PLAYBACK_PLAYING || state == tessel::audio::PLAYBACK_STARTING;
}
} // namespace Grimvale::effects
