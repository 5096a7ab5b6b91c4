/*
 * Makes eyes blink. A timer counts down each update, and once it drops below zero the sprite is
 * hidden or shown and the timer restarts with the shut or open time.
 */
#include "entities/Eyes.h"

#include "tessel/core/Random.h"
#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
constexpr float FIRST_BLINK_RANGE = 4.0F;
constexpr float SHUT_TIME = 0.3F;
constexpr float OPEN_RANGE = 3.0F;
constexpr float OPEN_MINIMUM = 1.0F;
} // namespace

float Eyes::firstBlink()
{
    // A start between 0 and 4 s keeps several eyes from blinking together.
    return tessel::randomFloat(0.0F, 1.0F) * FIRST_BLINK_RANGE;
}

void Eyes::update(float step)
{
    Object::update(step);
    blinkTimer -= step;
    if (blinkTimer >= 0.0F)
        return;
    if (sprite->isVisible())
    {
        sprite->setVisible(false);
        blinkTimer = SHUT_TIME;
    }
    else
    {
        sprite->setVisible(true);
        // The eyes stay open for 1 to 4 s.
        blinkTimer = tessel::randomFloat(0.0F, 1.0F) * OPEN_RANGE + OPEN_MINIMUM;
    }
}
} // namespace Grimvale
