#pragma once

#include "AssetSet.h"

namespace artgen
{
// Particle textures (white, so each effect tints them) and the flame sheet of checkpoints and the finish.
class EffectPainter
{
public:
    static void paint(AssetSet& assets);

    static Canvas flame(int frame);

private:
    static Canvas star(int points, float inner, bool core);
    static Canvas puff(uint32_t seed, float roughness);
    static Canvas orb();
    static Canvas ring();
    static Canvas ember();
    static Canvas streak();
    static Canvas focusGlow();
    static Canvas tongue();
};
} // namespace artgen
