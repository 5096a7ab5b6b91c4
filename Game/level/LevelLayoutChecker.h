#pragma once

#include "level/Definitions.h"
#include "level/LevelFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Grimvale
{
// Looks at where a level's things stand, as the game would build them, for what keeps the level
// from being played as meant (a level the reader refuses, one without a spawn point for one, is
// left to LevelChecker). A problem: a finish point buried in a solid, which no runner can touch.
// Warnings: a finish point with no ground within a jump of it (nothing a runner could stand on
// from which the finish is in reach of a held jump: a "solid" here is any object body that is not
// a sensor), and solids whose bodies overlap (a copy placed twice, a hidden seam). The reach is the
// runner's best held jump, rounded up, so a finish that is reachable is never reported; one
// reached only by a bounce pad's throw may be. Also a warning: a plain solid wider than tall. The
// physics pushes a runner out of a body along the axis on which their centres lie further apart,
// so near the ends of such a slab a runner standing on it is pushed sideways, off it; floors hold
// runners only when built of square pieces.
class LevelLayoutChecker
{
public:
    struct Findings
    {
        std::vector<std::string> problems;
        std::vector<std::string> warnings;
    };

    // The sizes the game builds its runners and markers with, in pixels.
    static constexpr float RUNNER_SIZE = 120.0F;
    static constexpr float MARKER_WIDTH = 10.0F;
    static constexpr float MARKER_HEIGHT = 300.0F;
    // How far a runner's feet rise in a held jump (5.7 tiles of 80 pixels at the most, against a
    // wall) and how far it carries (8.6 tiles), rounded up to whole tiles.
    static constexpr float JUMP_RISE = 480.0F;
    static constexpr float JUMP_CARRY = 720.0F;
    // Bodies that overlap by less than this on an axis only touch.
    static constexpr float OVERLAP_TOLERANCE = 1.0F;
    // The definitions' "type" of a plain object, which does nothing but stand there (the default).
    static constexpr int32_t PLAIN_TYPE = 1;

    explicit LevelLayoutChecker(const Definitions& initDefinitions) : definitions(initDefinitions) {}

    // Nothing for a file that was not read, or was refused.
    Findings check(const LevelFile& level) const;

private:
    struct Solid
    {
        uint32_t index; // in the file's "objects"
        float left;
        float bottom;
        float right;
        float top;
        bool plain; // of the plain type, which does nothing when touched
    };

    std::vector<Solid> solidsOf(const LevelFile& level) const;
    static void checkFinishPoints(const LevelFile& level, const std::vector<Solid>& solids,
                                  Findings& findings);
    static void checkOverlaps(const LevelFile& level, std::vector<Solid> solids, Findings& findings);
    static void checkSlabs(const LevelFile& level, const std::vector<Solid>& solids, Findings& findings);

    const Definitions& definitions;
};
} // namespace Grimvale
