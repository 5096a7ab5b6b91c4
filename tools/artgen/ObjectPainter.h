#pragma once

#include "AssetSet.h"

namespace artgen
{
// Things the runner meets in a level: crates, breakables, sand, sticky walls, doors, levers, portals, signs,
// bounce pads, updrafts, spikes, hint signs, the shade down a pit, items and debris, with a sprite sheet for each one
// that animates.
class ObjectPainter
{
public:
    static void paint(AssetSet& assets);

    // Single pictures, also used by the menus' level pictures.
    static Canvas box();
    static Canvas breakable(int state, float crumble);
    static Canvas sand(float drained, int frame);
    static Canvas sticky();
    static Canvas door(float raised);
    static Canvas lever(float angle, bool lit);
    static Canvas portal(const Rgba* ramp, float spin, float flare);
    static Canvas arrowSign(float tilt, float lift);
    static Canvas bouncePad(float squash);
    static Canvas spikes(int width, bool bloodied);
    static Canvas gem();
    static Canvas stopSign();
    static Canvas signpost();
    static Canvas pitShade();
    // The column of rising wind, its streaks moved up by `phase` (0..1) of their repeat.
    static Canvas updraft(float phase);
    static Canvas debris(int width, int height, uint32_t seed);
};
} // namespace artgen
