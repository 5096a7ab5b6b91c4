#pragma once

#include "tessel/audio/EventInstance.h"
#include "tessel/audio/Guid.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/ParticleSystem.h"
#include "tessel/scene/Sprite.h"

#include <memory>
#include <string>

namespace Grimvale::effects
{
// A sprite of the picture or sheet; one whose picture is missing still exists and draws nothing,
// so game logic never depends on pictures being present.
std::shared_ptr<tessel::scene::Sprite> makeSprite(const std::string& fileName);
// A particle system of the effect file, emitting or not; never empty, like makeSprite.
std::shared_ptr<tessel::scene::ParticleSystem> makeParticles(const std::string& fileName,
                                                             bool emitting = true);
// A one-off effect placed in `parent` (nothing when there is no parent).
void addParticles(const std::shared_ptr<tessel::scene::Node>& parent, const std::string& fileName,
                  const tessel::Vector2& position, float z);

tessel::audio::Guid soundGuid(const char* text);
tessel::audio::EventInstance makeSound(const char* guidText);
// Starts a sound that frees itself when done; a failed start is logged.
void playOnce(const char* guidText);
// Start and stop that also accept a missing instance (they then do nothing).
void start(tessel::audio::EventInstance& sound);
void stop(tessel::audio::EventInstance& sound, bool immediately);
void release(tessel::audio::EventInstance& sound);
bool isPlayingOrStarting(const tessel::audio::EventInstance& sound);
} // namespace Grimvale::effects
