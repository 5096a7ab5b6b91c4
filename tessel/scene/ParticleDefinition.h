#pragma once

#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::scene
{
// One particle effect file, read once and shared through the cache. Missing keys keep the defaults.
struct ParticleDefinition
{
    enum class EmitterType : int32_t
    {
        GRAVITY = 0,
        RADIUS = 1
    };

    struct ColorF
    {
        float r = 0.0F;
        float g = 0.0F;
        float b = 0.0F;
        float a = 0.0F;
    };

    // One mesh of 16-bit indices holds four vertices per particle.
    static constexpr uint32_t MAX_PARTICLES = 16384;

    int32_t blendFuncSource = 1;
    int32_t blendFuncDestination = 771;
    EmitterType emitterType = EmitterType::GRAVITY;
    uint32_t maxParticles = 77;
    float duration = -1.0F;
    float particleLifespan = 1.0F;
    float particleLifespanVariance = 0.0F;
    float speed = 225.0F;
    float speedVariance = 30.0F;
    bool absolutePosition = false;
    bool yCoordFlipped = true;
    Vector2 sourcePosition;
    Vector2 sourcePositionVariance;
    float startParticleSize = 64.0F;
    float startParticleSizeVariance = 5.0F;
    float finishParticleSize = 0.0F;
    float finishParticleSizeVariance = 0.0F;
    float angle = 90.0F;
    float angleVariance = 10.0F;
    float rotationStart = 0.0F;
    float rotationStartVariance = 0.0F;
    float rotationEnd = 0.0F;
    float rotationEndVariance = 0.0F;
    float rotatePerSecond = 360.0F;
    float rotatePerSecondVariance = 0.0F;
    float minRadius = 300.0F;
    float minRadiusVariance = 0.0F;
    float maxRadius = 0.0F;
    float maxRadiusVariance = 0.0F;
    float radialAcceleration = 0.0F;
    float radialAccelVariance = 0.0F;
    float tangentialAcceleration = 0.0F;
    float tangentialAccelVariance = 0.0F;
    bool rotationIsDir = false;
    Vector2 gravity;
    ColorF startColor{0.372F, 0.498F, 0.8F, 0.5F};
    ColorF startColorVariance;
    ColorF finishColor;
    ColorF finishColorVariance;
    std::string textureFilename;

    float emissionRate = 77.0F; // particles per second: maxParticles / particleLifespan

    // Reads a particle file found through the file system; empty (and logged) when it cannot be
    // opened or parsed, or when one of its keys holds a value of an unusable type.
    static std::shared_ptr<ParticleDefinition> load(const std::string& filename);
};
} // namespace tessel::scene
