/*
 * Builds a level object from its definition and carries out its reactions. Init makes an optional
 * physics body, the still picture and, when the definition names one, an animated picture. Update
 * then copies the body's position back to the node and ticks the debris pieces. Activate picks one
 * reaction from the definition: breaking into debris, melting, or playing the animation over a
 * hidden still picture. A label becomes one node per line and is refitted whenever scale or flips
 * change; reset restores pictures, body and debris for a restart.
 */
#include "entities/Object.h"

#include "entities/Debris.h"
#include "entities/Effects.h"
#include "entities/GameWorld.h"
#include "physics/Physics.h"
#include "sound/SoundEvents.h"
#include "tessel/core/Log.h"
#include "tessel/core/RandomStream.h"
#include "tessel/gui/Label.h"
#include "tessel/math/AABB2.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>
#include <cmath>

namespace Grimvale
{
namespace
{
constexpr float ACTIVATE_FRAME_TIME = 0.1F;
constexpr float MELT_FRAME_TIME = 0.05F;

// Looked up once, at construction: an object made after the scene is gone has no world and gets no
// body.
std::shared_ptr<Physics> physicsOf(const std::weak_ptr<GameWorld>& scene)
{
    const auto world = scene.lock();
    return world ? world->getPhysicsWorld() : nullptr;
}
} // namespace

std::shared_ptr<Object> Object::create(uint32_t id, const std::shared_ptr<const ObjectDefinition>& definition,
                                       bool physicsEnabled, const std::weak_ptr<GameWorld>& scene)
{
    auto object = std::make_shared<Object>(id, definition, physicsEnabled, scene);
    // Object::init fails only for a missing definition, so that is the only case that returns
    // empty here.
    return object->init() ? object : nullptr;
}

Object::Object(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
               bool initPhysicsEnabled, const std::weak_ptr<GameWorld>& scene)
    : Entity(id, EntityKind::OBJECT, scene), physics(physicsOf(scene)), definition(objectDefinition),
      physicsEnabled(initPhysicsEnabled)
{
}

Object::~Object()
{
    effects::release(activateSound);
    if (body && physics)
        physics->removeBody(body);
}

bool Object::init()
{
    if (!definition)
        return false;
    // A body needs the entry's physics flag, a world, and a definition that either collides or is
    // a sensor; movable definitions get a dynamic body, all others a static one.
    if (physicsEnabled && physics && (definition->collision || definition->bodyDefinition.sensor))
    {
        BodyDefinition bodyDefinition = definition->bodyDefinition;
        bodyDefinition.type = definition->movable ? BODY_DYNAMIC : BODY_STATIC;
        bodyDefinition.owner = sharedNode();
        bodyDefinition.category = CATEGORY_OBJECT;
        body = physics->createBody(bodyDefinition);
        if (body)
            setPosition(body->position * PIXELS_PER_UNIT);
    }

    sprite = effects::makeSprite(definition->texture);
    sprite->setPosition(definition->imageOffset);
    sprite->setLayerSorted(false);
    addChild(sprite);

    if (!definition->animation.empty())
    {
        animationSprite = effects::makeSprite(definition->animation);
        animationSprite->setPosition(definition->imageOffset);
        animationSprite->setLayerSorted(false);
        addChild(animationSprite);
    }

    setVisible(definition->visible);
    return true;
}

void Object::setPosition(const tessel::Vector2& newPosition)
{
    if (body)
        body->moveTo(toWorldUnits(newPosition));
    Entity::setPosition(newPosition);
}

void Object::setScale(const tessel::Vector2& newScale)
{
    Entity::setScale(newScale);
    fitLabel();
}

void Object::setFlippedX(bool flipped)
{
    Entity::setFlippedX(flipped);
    fitLabel();
}

void Object::setFlippedY(bool flipped)
{
    Entity::setFlippedY(flipped);
    fitLabel();
}

void Object::setLabel(const std::string& text)
{
    label = text;
    for (const auto& line : labelLines)
        line->removeFromParent();
    labelLines.clear();
    if (text.empty())
        return;

    // The bitmap font lays out a single line, so each line of the text is a label of its own.
    std::size_t start = 0;
    // The <= turns the text after the last newline into a line too: "A\nB" gives "A" and "B",
    // while "A\n" gives "A" and an empty line.
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        auto line = tessel::gui::Label::create(LABEL_FONT, text.substr(start, end - start));
        if (!line)
        {
            tessel::log("Object %u: the label font %s does not load; no label shown", id, LABEL_FONT);
            // The lines made so far are dropped before being added as children, so no partial
            // label shows; label keeps the text.
            labelLines.clear();
            return;
        }
        line->setLayerSorted(false); // drawn with the object, over its picture
        labelLines.push_back(line);
        start = end + 1;
    }
    for (const auto& line : labelLines)
        addChild(line);
    fitLabel();
}

void Object::fitLabel()
{
    if (labelLines.empty())
        return;
    const tessel::Vector2 nodeScale = tessel::scene::Node::getScale(); // negative when flipped
    if (nodeScale.x == 0.0F || nodeScale.y == 0.0F)
        return; // nothing of the object shows, nor does its label
    labelScale = labelScaleForBoard();
    const float lineGap = static_cast<float>(labelLines.front()->getFont().getLineHeight()) * labelScale;
    // Example: three lines, a 44 px line height and labelScale 1.1 give lineGap 48.4 and top 74.4,
    // so the rises are 74.4, 26 and -22.4, with the middle line on LABEL_RISE. Dividing by the
    // node's scale cancels it: at scale (-2, 1) the x scale becomes -0.55, which undoes the flip.
    const float top = LABEL_RISE + lineGap * static_cast<float>(labelLines.size() - 1) / 2.0F;
    for (std::size_t i = 0; i < labelLines.size(); ++i)
    {
        const float rise = top - lineGap * static_cast<float>(i);
        labelLines[i]->setPosition(tessel::Vector2(0.0F, rise / nodeScale.y));
        labelLines[i]->setScale(tessel::Vector2(labelScale / nodeScale.x, labelScale / nodeScale.y));
    }
}

float Object::labelScaleForBoard() const
{
    // The lines' glyphs at size 1, around the label's centre line: every extent grows with the size.
    const float lineGap = static_cast<float>(labelLines.front()->getFont().getLineHeight());
    // Line i's centre sits firstRise - i * lineGap above the label's centre line, the same layout
    // fitLabel uses, here at size 1.
    const float firstRise = lineGap * static_cast<float>(labelLines.size() - 1) / 2.0F;
    float halfWidth = 0.0F;
    float above = 0.0F;
    float below = 0.0F;
    for (std::size_t i = 0; i < labelLines.size(); ++i)
    {
        const tessel::AABB2& glyphs = labelLines[i]->getBoundingBox();
        if (glyphs.isEmpty())
            continue;
        const float rise = firstRise - lineGap * static_cast<float>(i);
        halfWidth = std::max({halfWidth, -glyphs.min.x, glyphs.max.x});
        above = std::max(above, rise + glyphs.max.y);
        below = std::max(below, -(rise + glyphs.min.y));
    }
    // The board grows and shrinks with the object; the text's centre line stays LABEL_RISE up.
    const tessel::Vector2 size = tessel::scene::Node::getScale();
    const float roomAcross = LABEL_ROOM_HALF_WIDTH * std::fabs(size.x);
    const float roomAbove = LABEL_ROOM_TOP * std::fabs(size.y) - LABEL_RISE;
    const float roomBelow = LABEL_RISE - LABEL_ROOM_BOTTOM * std::fabs(size.y);
    float scale = LABEL_SCALE;
    // Empty lines, whose boxes are skipped, leave the extents at zero and set no limit.
    if (halfWidth > 0.0F)
        scale = std::min(scale, roomAcross / halfWidth);
    if (above > 0.0F)
        scale = std::min(scale, roomAbove / above);
    if (below > 0.0F)
        scale = std::min(scale, roomBelow / below);
    // A board scaled so small that its room turns negative (82 * 0.2 - 26 < 0) yields 0 instead of
    // a negative size.
    return std::max(scale, 0.0F);
}

void Object::reset()
{
    Entity::reset();
    sprite->setVisible(true);
    melted = false;
    meltTime = 0.0F;
    if (animationSprite)
    {
        animationSprite->stop(true);
        animationSprite->setVisible(false);
    }
    // Activate, melting and breaking switch the body off, so it is switched back on here with its
    // velocity cleared.
    if (body)
    {
        body->active = true;
        body->velocity = tessel::Vector2();
    }
    // The pieces hang under the level node, not under this object, so they are detached from
    // there.
    for (const auto& piece : debris)
        piece->removeFromParent();
    debris.clear();
}

void Object::update(float delta)
{
    Entity::update(delta);
    // A melted object keeps its body for MELT_TIME (0.3 s) while the melt animation plays; after
    // that it holds nothing up.
    if (melted)
    {
        meltTime += delta;
        if (meltTime > MELT_TIME)
        {
            if (body)
                body->active = false;
            if (animationSprite)
                animationSprite->setVisible(false);
        }
    }
    if (body)
    {
        // The body leads the node: its position in world units becomes the base position in pixels
        // before placeNode is called.
        basePosition = body->position * PIXELS_PER_UNIT;
        placeNode();
    }

    std::vector<std::shared_ptr<Debris>> remaining;
    remaining.reserve(debris.size());
    for (const auto& piece : debris)
    {
        // Pieces detached elsewhere drop out of the list and are no longer updated.
        if (!piece->hasParent())
            continue;
        piece->update(delta);
        remaining.push_back(piece);
    }
    debris.swap(remaining);
}

void Object::activate()
{
    // Destructible wins over melting, and melting wins over the plain animation; each returns
    // early.
    if (definition->destructible)
    {
        breakIntoDebris();
        return;
    }
    if (definition->melting)
    {
        melt();
        return;
    }
    if (animationSprite)
    {
        animationSprite->setVisible(true);
        animationSprite->play(false, ACTIVATE_FRAME_TIME);
        // The sound instance is made on the first activation only and reused after that.
        if (!activateSound)
            activateSound = effects::makeSound(SoundEvents::OBJECT_ACTIVATED);
        effects::start(activateSound);
    }
    sprite->setVisible(false);
    if (body)
        body->active = false;
}

void Object::melt()
{
    // Melting starts once; only reset clears melted.
    if (melted)
        return;
    melted = true;
    if (animationSprite)
    {
        sprite->setVisible(false);
        animationSprite->play(false, MELT_FRAME_TIME);
        animationSprite->setVisible(true);
    }
}

void Object::breakIntoDebris()
{
    sprite->setVisible(false);
    if (body)
        body->active = false;
    effects::playOnce(SoundEvents::OBJECT_BREAKS);

    const auto levelNode = getLevelNode();
    const auto world = getScene();
    // Each piece draws a direction in [-1, 1] on both axes and starts that fraction of the body's
    // half size from the object: x = 0.5 on a body 2 units wide puts it 0.5 * PIXELS_PER_UNIT px
    // to the right.
    for (int i = 0; i < DEBRIS_COUNT; ++i)
    {
        // Uses the scene's random stream while the scene lives, the process-wide one otherwise.
        auto& random = world ? world->getRandom() : tessel::processRandom();
        const float y = random.nextFloat(-1.0F, 1.0F);
        const float x = random.nextFloat(-1.0F, 1.0F);
        auto piece = Debris::create(tessel::Vector2(x, y), scene);
        if (!piece || !body || !levelNode)
            continue; // without a body the pieces have nowhere to start from
        piece->setPosition(getPosition() + tessel::Vector2(body->width * PIXELS_PER_UNIT * x * 0.5F,
                                                           body->height * PIXELS_PER_UNIT * y * 0.5F));
        levelNode->addChild(piece);
        debris.push_back(piece);
    }
}

void Object::playAnimationOnce(float interval)
{
    // Calls made while the animation is playing do nothing, so it is never restarted midway.
    if (!animationSprite || animationSprite->isPlaying())
        return;
    sprite->setVisible(false);
    animationSprite->setVisible(true);
    animationSprite->play(false, interval);
}

void Object::restoreStillPicture()
{
    // Acts only on an animation that has stopped but still shows; a hidden animation sprite leaves
    // both pictures as they are.
    if (animationSprite && !animationSprite->isPlaying() && animationSprite->isVisible())
    {
        animationSprite->setVisible(false);
        sprite->setVisible(true);
    }
}
} // namespace Grimvale
