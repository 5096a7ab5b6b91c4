#pragma once

#include "entities/Object.h"

namespace Grimvale
{
// Eyes without a body that blink at random: open for 1 to 4 s, shut for 0.3 s.
class Eyes : public Object
{
public:
    static std::shared_ptr<Eyes> create(uint32_t id,
                                        const std::shared_ptr<const ObjectDefinition>& definition,
                                        const std::weak_ptr<GameWorld>& scene)
    {
        return createAs<Eyes>(id, definition, scene);
    }

    Eyes(uint32_t id, const std::shared_ptr<const ObjectDefinition>& objectDefinition,
         const std::weak_ptr<GameWorld>& scene)
        : Object(id, objectDefinition, false, scene), blinkTimer(firstBlink())
    {
    }

    void update(float step) override;

    float getBlinkTimer() const { return blinkTimer; }

private:
    static float firstBlink();

    float blinkTimer;
};
} // namespace Grimvale
