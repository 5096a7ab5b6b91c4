#include "entities/Bat.h"

#include "tessel/scene/Sprite.h"

namespace Grimvale
{
namespace
{
constexpr float FLAP_FRAME_TIME = 0.1F;
} // namespace

void Bat::reset()
{
    Object::reset();
    sprite->setVisible(false);
    if (animationSprite)
    {
        // The object reset stops the animation; a shown bat always flaps.
        animationSprite->setVisible(true);
        animationSprite->play(true, FLAP_FRAME_TIME);
    }
}
} // namespace Grimvale
