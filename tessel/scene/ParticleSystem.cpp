/*
 * Loads a particle definition through the engine cache and copies it. It builds one mesh with four
 * vertices and six indices for each particle slot, and registers an update callback with the
 * engine. Each update emits new particles into the free slots at the end of a packed array, then
 * ages and moves the live ones, swaps dead ones out and recomputes the bounding box. Drawing
 * rewrites the vertices only after an update has marked them stale. The flags mean: active while
 * emitting, running while the callback is registered, finishing once the duration has run out.
 * When emission has ended and no particle is left, the callback is removed; if the duration ended
 * it and removeOnFinish is set, the node also removes itself from its parent.
 */
#include "tessel/scene/ParticleSystem.h"

#include "tessel/core/Log.h"
#include "tessel/core/Random.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/DrawProtocol.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"

#include <algorithm>
#include <cmath>

namespace tessel::scene
{
namespace
{
constexpr float DEGREES_TO_RADIANS = 0.017453292F;
constexpr float RADIANS_TO_DEGREES = 57.29578F;
// A quad turned by any angle stays within half its side times the square root of two of its centre.
constexpr float HALF_DIAGONAL = 0.70710678F;

float randomSigned()
{
    return randomFloat(-1.0F, 1.0F);
}

// With randomSigned in [-1, 1], varied(90, 10) falls between 80 and 100; a negative variance
// covers the same range.
float varied(float value, float variance)
{
    return value + variance * randomSigned();
}

// A NaN input also yields 0, because the comparison with zero fails for NaN.
float clamp01(float value)
{
    return value > 0.0F ? std::min(value, 1.0F) : 0.0F;
}

// Truncates rather than rounds: 0.5 becomes 127 (from 127.5) and 1.0 becomes 255.
uint8_t toByte(float channel)
{
    return static_cast<uint8_t>(clamp01(channel) * 255.0F);
}
} // namespace

// Without a cache the shader stays null and drawSelf draws nothing. The callback captures the raw
// this pointer, so it must leave the engine before this object dies.
ParticleSystem::ParticleSystem() : updateCallback(std::make_shared<UpdateCallback>())
{
    if (const auto& cache = theEngine().getCache())
        shader = cache->getShader(video::PROGRAM_TEXTURE);
    updateCallback->callback = [this](float delta) { update(delta); };
}

// Removes the callback even if it was never scheduled, so the engine keeps no callback that calls
// into this object.
ParticleSystem::~ParticleSystem()
{
    theEngine().removeUpdateCallback(updateCallback);
}

// Returns null when any step of initFromFile fails; otherwise the system is already emitting,
// because initFromFile ends with resume.
std::shared_ptr<ParticleSystem> ParticleSystem::createFromFile(const std::string& filename)
{
    auto system = std::make_shared<ParticleSystem>();
    return system->initFromFile(filename) ? system : nullptr;
}

// Fails without a cache, a definition, a texture name or a texture. The definition is copied by
// value, so later changes here do not touch the cached one other systems share.
bool ParticleSystem::initFromFile(const std::string& filename)
{
    const auto& cache = theEngine().getCache();
    if (!cache)
        return false;
    const auto loaded = cache->getParticleDefinition(filename);
    if (!loaded)
        return false;
    definition = *loaded;
    if (definition.textureFilename.empty())
    {
        log("Particle file %s names no texture", filename.c_str());
        return false;
    }
    texture = cache->getTexture(definition.textureFilename, false, true);
    if (!texture)
        return false;
    createParticleMesh();
    resume();
    return true;
}

// Slot i uses vertices 4i to 4i+3 and the triangles (0,1,2) and (1,3,2) offset by 4i; slot 2, for
// example, gets 8,9,10,9,11,10. Sixteen-bit indices address 65536 vertices, which is 16384 slots,
// the definition's MAX_PARTICLES.
void ParticleSystem::createParticleMesh()
{
    const uint32_t capacity = definition.maxParticles;
    // Rebuilding discards every live particle and resets the live count to zero.
    particles.assign(capacity, Particle());
    particleCount = 0;
    // With zero capacity no mesh is kept, particleCount stays 0 and drawSelf returns early.
    meshBuffer.reset();
    if (capacity == 0)
        return;

    std::vector<uint16_t> indices;
    indices.reserve(capacity * 6);
    vertices.clear();
    vertices.reserve(capacity * 4);
    for (uint32_t i = 0; i < capacity; ++i)
    {
        const auto base = static_cast<uint16_t>(i * 4);
        for (const uint16_t offset : {0, 1, 2, 1, 3, 2})
            indices.push_back(static_cast<uint16_t>(base + offset));
        // Placeholder positions and colours, which updateParticleMesh overwrites. The texture
        // coordinates set here stay, with v = 1 on the first two (lower) corners.
        vertices.push_back({Vector3(-1.0F, -1.0F, 0.0F), Color::WHITE, Vector2(0.0F, 1.0F)});
        vertices.push_back({Vector3(1.0F, -1.0F, 0.0F), Color::WHITE, Vector2(1.0F, 1.0F)});
        vertices.push_back({Vector3(-1.0F, 1.0F, 0.0F), Color::WHITE, Vector2(0.0F, 0.0F)});
        vertices.push_back({Vector3(1.0F, 1.0F, 0.0F), Color::WHITE, Vector2(1.0F, 0.0F)});
    }
    // Without a renderer meshBuffer stays null and updateParticleMesh uploads nothing.
    if (const auto& renderer = theEngine().getRenderer())
        meshBuffer = renderer->createMeshBuffer(indices.data(), sizeof(uint16_t), capacity * 6, false,
                                                vertices.data(), sizeof(video::VertexPCT), capacity * 4, true,
                                                video::VertexPCT::ATTRIBUTES);
}

// finishing is cleared only on a fresh start; schedule ignores a second registration.
void ParticleSystem::resume()
{
    if (!active)
    {
        active = true;
        finishing = false;
    }
    schedule();
}

// Only emission stops: the callback stays registered so live particles keep ageing, and update
// unschedules once the last one dies.
void ParticleSystem::stop()
{
    active = false;
}

// running keeps the callback from being added to the engine twice.
void ParticleSystem::schedule()
{
    if (running)
        return;
    running = true;
    theEngine().addUpdateCallback(updateCallback);
}

void ParticleSystem::unschedule()
{
    running = false;
    theEngine().removeUpdateCallback(updateCallback);
}

void ParticleSystem::update(float delta)
{
    const uint32_t capacity = static_cast<uint32_t>(particles.size());
    if (active && definition.emissionRate > 0.0F)
    {
        // Zero when the rate is infinite (a lifespan of 0): every free slot is filled at once.
        const float rate = 1.0F / definition.emissionRate;
        // Time builds up only while a slot is free, so a full system banks no time and does not
        // burst once slots open.
        if (particleCount < capacity)
            emitCounter = std::max(emitCounter + delta, 0.0F);
        const float available = static_cast<float>(capacity - particleCount);
        // With emissionRate 77 the rate is about 0.013 s. A 0.05 s frame from a zero counter gives
        // byTime about 3.85, so 3 particles are emitted and about 0.011 s carries into the next
        // frame.
        const float byTime = rate > 0.0F ? emitCounter / rate : available;
        const float count = std::max(0.0F, std::min(available, byTime));
        const auto emitted = static_cast<uint32_t>(count);
        emitParticles(emitted);
        // Only the time spent on emitted particles is taken off; the fraction left carries over.
        emitCounter -= static_cast<float>(emitted) * rate;

        // A negative delta cannot wind elapsed below zero.
        elapsed = std::max(elapsed + delta, 0.0F);
        // A negative duration emits forever. Otherwise emission ends on the first update after
        // elapsed passes duration, and finishing records that the duration, not stop, ended it.
        if (definition.duration >= 0.0F && elapsed > definition.duration)
        {
            active = false;
            finishing = true;
        }
    }
    else if (running && particleCount == 0)
    {
        unschedule();
        if (finishing && removeOnFinish)
        {
            // The parent may hold the last reference; stay alive until this call returns.
            const auto self = weak_from_this().lock();
            removeFromParent();
        }
        return;
    }

    // Particles emitted above are aged in this same call, so each loses one delta of life before
    // it is first drawn. The running check covers direct calls to update while unscheduled.
    if (running)
    {
        ageParticles(delta);
        updateBoundingBox();
        needsMeshUpdate = true;
    }
}

// Clamped to the free slots after the live ones. Nothing is emitted while the node has no layer,
// and then particleCount is unchanged.
void ParticleSystem::emitParticles(uint32_t count)
{
    const uint32_t capacity = static_cast<uint32_t>(particles.size());
    count = std::min(count, capacity - particleCount);
    if (count == 0 || !getLayer())
        return;
    // Computed once, so every particle of one call starts from the same world point, the node's
    // origin.
    const Vector2 emitterPosition = convertLocalToWorld(Vector2());
    for (uint32_t i = 0; i < count; ++i)
        emitParticle(particles[particleCount + i], emitterPosition);
    particleCount += count;
}

// Each particle stores per-second rates, so ageing needs no lookup of its lifespan. For example,
// start size 64 and end size 0 over a 1 s life give a deltaSize of -64 per second.
void ParticleSystem::emitParticle(Particle& particle, const Vector2& emitterPosition)
{
    const ParticleDefinition& d = definition;
    particle.life = std::max(0.0F, varied(d.particleLifespan, d.particleLifespanVariance));
    // A particle born dead changes nothing over its (zero) life instead of dividing by zero.
    const float inverseLife = particle.life > 0.0F ? 1.0F / particle.life : 0.0F;

    // origin leaves out the random spread, so radial acceleration and orbits centre on the emitter
    // offset, not on where the particle starts.
    particle.origin = emitterPosition + d.sourcePosition;
    particle.position = particle.origin + Vector2(d.sourcePositionVariance.x * randomSigned(),
                                                  d.sourcePositionVariance.y * randomSigned());

    particle.size = std::max(0.0F, varied(d.startParticleSize, d.startParticleSizeVariance));
    const float endSize = std::max(0.0F, varied(d.finishParticleSize, d.finishParticleSizeVariance));
    particle.deltaSize = (endSize - particle.size) * inverseLife;

    // Start and finish are each clamped to [0, 1] before the rate is taken; start alpha 0.5 and
    // finish 0 over a 2 s life give -0.25 per second.
    const auto channel =
        [&](float start, float startVariance, float finish, float finishVariance, float& value, float& change)
    {
        value = clamp01(varied(start, startVariance));
        change = (clamp01(varied(finish, finishVariance)) - value) * inverseLife;
    };
    channel(d.startColor.r, d.startColorVariance.r, d.finishColor.r, d.finishColorVariance.r,
            particle.color.r, particle.deltaColor.r);
    channel(d.startColor.g, d.startColorVariance.g, d.finishColor.g, d.finishColorVariance.g,
            particle.color.g, particle.deltaColor.g);
    channel(d.startColor.b, d.startColorVariance.b, d.finishColor.b, d.finishColorVariance.b,
            particle.color.b, particle.deltaColor.b);
    channel(d.startColor.a, d.startColorVariance.a, d.finishColor.a, d.finishColorVariance.a,
            particle.color.a, particle.deltaColor.a);

    particle.rotation = varied(d.rotationStart, d.rotationStartVariance);
    particle.deltaRotation = (varied(d.rotationEnd, d.rotationEndVariance) - particle.rotation) * inverseLife;

    if (d.emitterType == ParticleDefinition::EmitterType::GRAVITY)
    {
        particle.radialAcceleration = varied(d.radialAcceleration, d.radialAccelVariance);
        particle.tangentialAcceleration = varied(d.tangentialAcceleration, d.tangentialAccelVariance);
        const float angle = varied(d.angle, d.angleVariance) * DEGREES_TO_RADIANS;
        const float speed = varied(d.speed, d.speedVariance);
        particle.direction = Vector2(std::cos(angle), std::sin(angle)) * speed;
        // Direction (0, 1), at 90 degrees, gives rotation -90. updateParticleMesh negates it
        // again, so the quad turns the same way the particle travels.
        if (d.rotationIsDir)
            particle.rotation = -std::atan2(particle.direction.y, particle.direction.x) * RADIANS_TO_DEGREES;
    }
    else
    {
        // The radius starts near maxRadius and moves toward minRadius over the life: 100 to 0 over
        // 2 s gives -50 per second.
        particle.radius = varied(d.maxRadius, d.maxRadiusVariance);
        particle.angle = varied(d.angle, d.angleVariance) * DEGREES_TO_RADIANS;
        particle.angularSpeed = varied(d.rotatePerSecond, d.rotatePerSecondVariance) * DEGREES_TO_RADIANS;
        particle.deltaRadius = (varied(d.minRadius, d.minRadiusVariance) - particle.radius) * inverseLife;
    }
}

void ParticleSystem::ageParticles(float delta)
{
    // From the last live particle down, so that a dead one is replaced by one already updated.
    for (uint32_t i = particleCount; i-- > 0;)
    {
        Particle& particle = particles[i];
        particle.life -= delta;
        // Only a negative life removes a particle, so one at exactly zero is drawn once more. The
        // last live particle is copied into the hole; when i is already the last, it is copied
        // onto itself.
        if (particle.life < 0.0F)
        {
            particle = particles[particleCount - 1];
            --particleCount;
            continue;
        }
        moveParticle(particle, delta);
    }
}

void ParticleSystem::moveParticle(Particle& particle, float delta) const
{
    const ParticleDefinition& d = definition;
    // Files that say their y axis is not flipped move and orbit the other way up.
    const float ySign = d.yCoordFlipped ? 1.0F : -1.0F;
    if (d.emitterType == ParticleDefinition::EmitterType::GRAVITY)
    {
        // Points from the origin to the particle. At the origin it stays zero rather than
        // normalising a zero vector, so only gravity acts there.
        Vector2 radial = particle.position - particle.origin;
        if (radial.x != 0.0F || radial.y != 0.0F)
            radial.normalize();
        // radial turned a quarter turn counter-clockwise.
        const Vector2 tangential(-radial.y, radial.x);
        particle.direction += (radial * particle.radialAcceleration +
                               tangential * particle.tangentialAcceleration + d.gravity) *
                              delta;
        // ySign flips only the step, not the stored direction, so accelerations and gravity keep
        // building velocity in the file's axes.
        particle.position += Vector2(particle.direction.x * delta, particle.direction.y * delta * ySign);
    }
    else
    {
        particle.angle += particle.angularSpeed * delta;
        particle.radius += particle.deltaRadius * delta;
        // Angle 0 places the particle at radius to the origin's negative x side, because both
        // terms are negated.
        particle.position = particle.origin + Vector2(-std::cos(particle.angle) * particle.radius,
                                                      -std::sin(particle.angle) * particle.radius * ySign);
    }
    // Colours are not clamped here; toByte clamps them when the mesh is written.
    particle.color.r += particle.deltaColor.r * delta;
    particle.color.g += particle.deltaColor.g * delta;
    particle.color.b += particle.deltaColor.b * delta;
    particle.color.a += particle.deltaColor.a * delta;
    // Size is floored at zero; rotation is left unbounded.
    particle.size = std::max(0.0F, particle.size + particle.deltaSize * delta);
    particle.rotation += particle.deltaRotation * delta;
}

void ParticleSystem::updateBoundingBox()
{
    boundingBox.reset();
    if (particleCount == 0)
        return;
    // Corners, not centres, so that a quad half on screen is still drawn. The box is gathered in
    // world space and its corners taken into node space: one transform per frame, not per particle.
    AABB2 world;
    for (uint32_t i = 0; i < particleCount; ++i)
    {
        const Particle& particle = particles[i];
        // A size of 64 gives a reach of about 45.25, enough to cover the quad at any rotation.
        const float reach = particle.size * HALF_DIAGONAL;
        world.insertPoint(particle.position - Vector2(reach, reach));
        world.insertPoint(particle.position + Vector2(reach, reach));
    }
    // The cached inverse is refreshed only when marked dirty, before it is used below.
    if (inverseTransformDirty)
        calculateInverseTransform();
    // All four corners are needed because the node transform may rotate, and the two extremes
    // alone would not bound the turned box.
    for (const Vector2& corner :
         {world.min, world.max, Vector2(world.min.x, world.max.y), Vector2(world.max.x, world.min.y)})
    {
        const Vector4 local = inverseTransform.transformPoint(Vector3(corner.x, corner.y, 0.0F));
        boundingBox.insertPoint(Vector2(local.x, local.y));
    }
}

// Only the first particleCount quads are rewritten. Stale quads beyond them are uploaded too, but
// drawSelf draws only particleCount*6 indices.
void ParticleSystem::updateParticleMesh()
{
    needsMeshUpdate = false;
    if (!meshBuffer)
        return;
    for (uint32_t i = 0; i < particleCount; ++i)
    {
        const Particle& particle = particles[i];
        const float half = particle.size / 2.0F;
        // Negated, so a positive rotation turns the quad the opposite way to a positive angle.
        const float theta = -particle.rotation * DEGREES_TO_RADIANS;
        const float c = std::cos(theta);
        const float s = std::sin(theta);
        const Color color(toByte(particle.color.r), toByte(particle.color.g), toByte(particle.color.b),
                          toByte(particle.color.a));
        // Same corner order as createParticleMesh, so the texture coordinates set there still
        // match.
        const Vector2 corners[4] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
        for (uint32_t k = 0; k < 4; ++k)
        {
            video::VertexPCT& vertex = vertices[i * 4 + k];
            const Vector2& corner = corners[k];
            // Standard 2D rotation about the particle centre; at theta 0 the corners are simply
            // the centre plus or minus half the size.
            vertex.position = Vector3(particle.position.x + corner.x * c - corner.y * s,
                                      particle.position.y + corner.x * s + corner.y * c, 0.0F);
            vertex.color = color;
        }
    }
    meshBuffer->uploadVertices(vertices.data(), static_cast<uint32_t>(vertices.size()));
}

void ParticleSystem::drawSelf()
{
    Node::drawSelf();
    if (!shader || !texture || !getLayer() || particleCount == 0)
        return;
    // The rebuild runs at most once per update, however many times the node is drawn.
    if (needsMeshUpdate)
        updateParticleMesh();

    DrawProtocol::Item item;
    item.texture = texture;
    item.shader = shader;
    item.uniformIndex = uniformIndex;
    item.meshBuffer = meshBuffer;
    item.indexCount = particleCount * 6;
    // The vertices already hold world positions, since particles live in world coordinates.
    item.space = VertexSpace::WORLD;
    DrawProtocol::draw(*this, item);
}
} // namespace tessel::scene
