#pragma once

#include "entities/Entity.h"
#include "physics/Footing.h"
#include "tessel/audio/EventInstance.h"
#include "tessel/audio/ParameterInstance.h"

#include <cstdint>
#include <memory>

namespace tessel::scene
{
class ParticleSystem;
class Sprite;
} // namespace tessel::scene

namespace Grimvale
{
class BouncePad;
class Body;
class GameController;
class Object;
class Physics;
struct Contact;

enum class PlayerState : int32_t
{
    NONE = 0,
    STAND = 1,
    RUN = 2,
    JUMP = 3,
    WALL_SLIDE = 4,
    ROCK = 5
};

// The runner steered by one button: it runs on its own, jumps (higher the longer the press),
// jumps off walls, turns on a double tap, and dies by hazards, stomps and falling too fast.
class Player : public Entity
{
public:
    // Units per second per unit of step: at 1/60 s these give 2.4 run, 3.6 jump, 7.2 pad jump.
    static constexpr float RUN_FACTOR = 144.0F;
    static constexpr float WALK_OFF_FACTOR = 72.0F;
    static constexpr float JUMP_FACTOR = 216.0F;
    static constexpr float BOOSTED_JUMP_FACTOR = 432.0F;
    static constexpr float STOMP_BOUNCE_SPEED = 2.7F;
    static constexpr float DEADLY_FALL_SPEED = -50.0F;
    static constexpr float BODY_SIZE = 0.3F;

    // Empty when a sound instance cannot be made. `playerIndex` 1 uses the "_green" look.
    static std::shared_ptr<Player> create(const tessel::Vector2& position, int32_t playerIndex,
                                          const std::shared_ptr<GameController>& controller,
                                          const std::shared_ptr<GameWorld>& scene);

    Player(uint32_t id, const tessel::Vector2& startPosition, int32_t initPlayerIndex,
           const std::shared_ptr<GameController>& initController, const std::shared_ptr<GameWorld>& scene);
    ~Player() override;

    void setPosition(const tessel::Vector2& newPosition) override;
    // One fixed step.
    void update(float step) override;
    // Back at the spawn point, ready to be spawned by a press.
    void reset() override;
    virtual bool init();

    void spawn();
    void die();
    void setState(PlayerState newState);
    void spawnDust();

    bool isAlive() const { return alive; }
    bool isReady() const { return ready; }
    int32_t getDeathCount() const { return deathCount; }
    const std::shared_ptr<GameController>& getController() const { return controller; }
    const std::shared_ptr<Body>& getBody() const { return body; }
    int32_t getPlayerIndex() const { return playerIndex; }
    PlayerState getState() const { return state; }
    void setPetrified() { petrified = true; }
    bool isPetrified() const { return petrified; }
    int32_t getDirection() const { return direction; }
    // Turns the runner: 0 left, 2 right; the pictures follow.
    void setDirection(int32_t newDirection);
    bool isMoving() const { return moving; }
    void setMoving(bool isMoving) { moving = isMoving; }
    bool isStuck() const { return stuck; }
    bool isAirborne() const { return airborne; }
    bool isGrounded() const { return footing.grounded; }
    int8_t getWallSide() const { return footing.wallSide; }
    const std::shared_ptr<tessel::scene::Sprite>& getGhostSprite() const { return ghostSprite; }
    const std::shared_ptr<tessel::scene::Sprite>& getCorpseSprite() const { return corpseSprite; }
    const std::shared_ptr<tessel::scene::ParticleSystem>& getBounceTrail() const { return bounceTrail; }

private:
    bool makeBody(const tessel::Vector2& startPosition);
    void makePictures();
    bool makeSounds();
    void moveToSpawnPoint();
    // Returns false when the contact pass ended in death.
    bool readContacts(float& vy);
    // Returns false when the touch killed the runner.
    bool touchEntity(const Contact& contact, const std::shared_ptr<Entity>& owner, float& vy);
    void stompBounce(float& vy);
    void touchObject(Object& object, const Contact& contact, float nx, float ny, float sign);
    void pressButton(float step, float& vx, float& vy, float& sign);
    void land();
    void showDeathPicture(const std::shared_ptr<tessel::scene::Sprite>& picture, float opacity);

    PlayerState state = PlayerState::NONE;
    std::shared_ptr<Physics> physics;
    std::shared_ptr<GameController> controller;
    std::shared_ptr<Body> body;
    bool moving = true;
    bool stuck = false;
    bool petrified = false;
    int32_t direction = 2;
    std::shared_ptr<tessel::scene::Sprite> runSprite;
    std::shared_ptr<tessel::scene::Sprite> jumpSprite;
    std::shared_ptr<tessel::scene::Sprite> wallSlideSprite;
    std::shared_ptr<tessel::scene::Sprite> rockSprite;
    std::shared_ptr<tessel::scene::Sprite> standSprite;
    std::shared_ptr<tessel::scene::Sprite> ghostSprite;
    std::shared_ptr<tessel::scene::Sprite> corpseSprite;
    bool ready = true;
    bool alive = false;
    bool airborne = false;
    bool bounced = false;
    tessel::Vector2 dustOrigin;
    Footing footing;
    std::weak_ptr<BouncePad> touchedBouncePad;
    int32_t playerIndex;
    tessel::audio::EventInstance spawnSound;
    tessel::audio::EventInstance jumpSound;
    tessel::audio::EventInstance bounceJumpSound;
    tessel::audio::EventInstance wallHitSound;
    tessel::audio::EventInstance deathSound;
    tessel::audio::EventInstance slideSound;
    tessel::audio::ParameterInstance slideSpeedParameter;
    std::shared_ptr<tessel::scene::ParticleSystem> bounceTrail;
    float stepTimer = 0.0F;
    int32_t deathCount = 0;
};
} // namespace Grimvale
