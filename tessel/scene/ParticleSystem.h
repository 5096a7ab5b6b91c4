#pragma once

#include "tessel/core/UpdateCallback.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/ParticleDefinition.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class Shader;
class Texture;
} // namespace tessel::video

namespace tessel::scene
{
// Emits textured, coloured quads at a fixed rate from its world position and moves and fades each
// over its life. Particles live in world coordinates: moving the node leaves emitted ones behind.
class ParticleSystem : public Node
{
public:
    struct Particle
    {
        float life = 0.0F;
        Vector2 position;
        Vector2 origin; // where it was emitted: the centre of its orbit and of radial acceleration
        ParticleDefinition::ColorF color;
        ParticleDefinition::ColorF deltaColor;
        float size = 0.0F;
        float deltaSize = 0.0F;
        float rotation = 0.0F;
        float deltaRotation = 0.0F;
        float radialAcceleration = 0.0F;
        float tangentialAcceleration = 0.0F;
        Vector2 direction;
        float angle = 0.0F;
        float angularSpeed = 0.0F;
        float radius = 0.0F;
        float deltaRadius = 0.0F;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    void drawSelf() override;

    virtual void update(float delta);
    virtual bool initFromFile(const std::string& filename);

    void resume();
    // Ends emission; live particles finish their lives and the system stays in the tree.
    void stop();

    const ParticleDefinition& getDefinition() const { return definition; }
    uint32_t getParticleCount() const { return particleCount; }
    const Particle* getParticles() const { return particles.data(); }
    float getEmitCounter() const { return emitCounter; }
    bool isActive() const { return active; }
    bool isRunning() const { return running; }

    static std::shared_ptr<ParticleSystem> createFromFile(const std::string& filename);

private:
    void emitParticles(uint32_t count);
    void emitParticle(Particle& particle, const Vector2& emitterPosition);
    void ageParticles(float delta);
    void moveParticle(Particle& particle, float delta) const;
    void updateBoundingBox();
    void createParticleMesh();
    void updateParticleMesh();
    void schedule();
    void unschedule();

    ParticleDefinition definition;
    std::shared_ptr<video::Shader> shader;
    std::shared_ptr<video::Texture> texture;
    std::vector<Particle> particles;
    std::vector<video::VertexPCT> vertices;
    std::shared_ptr<video::MeshBuffer> meshBuffer;
    uint32_t uniformIndex = 0;
    uint32_t particleCount = 0;
    float emitCounter = 0.0F;
    float elapsed = 0.0F;
    bool active = false;
    bool running = false;
    bool finishing = false;
    bool removeOnFinish = true;
    bool needsMeshUpdate = false;
    std::shared_ptr<UpdateCallback> updateCallback;
};
} // namespace tessel::scene
