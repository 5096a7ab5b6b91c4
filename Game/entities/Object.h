#pragma once

#include "entities/CollisionHandler.h"
#include "entities/Entity.h"
#include "level/ObjectDefinition.h"
#include "tessel/audio/EventInstance.h"

#include <memory>
#include <string>
#include <vector>

namespace tessel::gui
{
class Label;
}

namespace tessel::scene
{
class Sprite;
}

namespace Grimvale
{
class Body;
class Debris;
class Physics;

// Collision categories.
constexpr uint32_t CATEGORY_PLAYER = 1;
constexpr uint32_t CATEGORY_OBJECT = 2;
constexpr uint32_t CATEGORY_ENEMY = 4;
constexpr uint32_t CATEGORY_MARKER = 8; // checkpoints and finish points
constexpr uint32_t CATEGORY_DEBRIS = 32;
constexpr uint32_t CATEGORY_DEAD_ENEMY = 64;

// An entity built from an object definition: a picture, an optional animated picture, an
// optional body, and the reactions activate, break into debris and melt.
class Object : public Entity, public CollisionHandler
{
public:
    static constexpr int DEBRIS_COUNT = 15;
    // Seconds after melting starts until the object stops holding anything up.
    static constexpr float MELT_TIME = 0.3F;

    static std::shared_ptr<Object> create(uint32_t id,
                                          const std::shared_ptr<const ObjectDefinition>& definition,
                                          bool physicsEnabled, const std::weak_ptr<GameWorld>& scene);

    Object(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
           bool initPhysicsEnabled, const std::weak_ptr<GameWorld>& scene);
    ~Object() override;

    // Font, size and place of the text an object may carry: centred on the board of a sign picture,
    // the font's 44 px scaled to read at the game camera's zoom (about 20 px on screen).
    static constexpr const char* LABEL_FONT = "font.fnt";
    static constexpr float LABEL_RISE = 26.0F;
    static constexpr float LABEL_SCALE = 1.1F;
    // The sign's board (its wood runs from 94 above the picture's centre to 42 below, 234 to
    // either side, at the object's scale 1) less a margin the text keeps from its edges: a label
    // too long or too tall for it is drawn smaller, never larger than LABEL_SCALE. LABEL_RISE is
    // the board's middle.
    static constexpr float LABEL_ROOM_HALF_WIDTH = 222.0F;
    static constexpr float LABEL_ROOM_TOP = 82.0F;
    static constexpr float LABEL_ROOM_BOTTOM = -30.0F;

    void setPosition(const tessel::Vector2& newPosition) override;
    void setScale(const tessel::Vector2& newScale) override;
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    void update(float delta) override;
    void reset() override;
    void activate() override;
    virtual bool init();
    // Shows `text` over the object, one line per "\n"; empty text takes it away. The text keeps its
    // size and reads left to right whatever the object's scale and flips.
    virtual void setLabel(const std::string& text);

    void breakIntoDebris();
    void melt();

    const std::shared_ptr<const ObjectDefinition>& getDefinition() const { return definition; }
    const std::shared_ptr<Body>& getBody() const { return body; }
    const std::shared_ptr<tessel::scene::Sprite>& getSprite() const { return sprite; }
    const std::shared_ptr<tessel::scene::Sprite>& getAnimationSprite() const { return animationSprite; }
    const std::vector<std::shared_ptr<Debris>>& getDebris() const { return debris; }
    bool isMelted() const { return melted; }
    const std::string& getLabel() const { return label; }
    // The shown lines of the label, top first.
    const std::vector<std::shared_ptr<tessel::gui::Label>>& getLabelLines() const { return labelLines; }
    // The size the label lines are drawn at in the level: LABEL_SCALE, or less to fit the board.
    float getLabelScale() const { return labelScale; }

protected:
    // The factory of every object class: made, initialised, empty when init fails.
    template <typename T>
    static std::shared_ptr<T> createAs(uint32_t id, const std::shared_ptr<const ObjectDefinition>& definition,
                                       const std::weak_ptr<GameWorld>& scene)
    {
        auto object = std::make_shared<T>(id, definition, scene);
        return object->init() ? object : nullptr;
    }

    // Plays the animation once at `interval` seconds per frame unless it is already playing.
    void playAnimationOnce(float interval);
    // Back to the still picture once a played animation has ended.
    void restoreStillPicture();
    std::shared_ptr<Object> sharedObject() { return std::static_pointer_cast<Object>(sharedNode()); }
    // Undoes the object's own scale and flips on the label lines, so only the level's camera
    // moves and scales them.
    void fitLabel();
    // The largest size up to LABEL_SCALE at which the lines stay inside the board.
    float labelScaleForBoard() const;

    std::shared_ptr<Physics> physics;
    std::shared_ptr<const ObjectDefinition> definition;
    std::shared_ptr<Body> body;
    std::shared_ptr<tessel::scene::Sprite> sprite;
    std::shared_ptr<tessel::scene::Sprite> animationSprite;
    bool melted = false;
    float meltTime = 0.0F;
    bool physicsEnabled;
    std::vector<std::shared_ptr<Debris>> debris;
    std::string label;
    std::vector<std::shared_ptr<tessel::gui::Label>> labelLines;
    float labelScale = LABEL_SCALE;
    tessel::audio::EventInstance activateSound;
};
} // namespace Grimvale
