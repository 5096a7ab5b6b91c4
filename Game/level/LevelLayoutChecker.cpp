/*
 * Checks where a loaded level's object bodies and finish points stand. check builds the list of
 * solids once, from the objects and the definitions, and hands it to three static passes: finish
 * points buried in a solid or out of its reach, overlapping solids, and plain solids wider than
 * tall. A buried finish point goes to problems; everything else goes to warnings. The warnings
 * come finish points first, then overlaps by the later object's index, then slabs.
 */
#include "level/LevelLayoutChecker.h"

#include "physics/Physics.h"

#include <algorithm>
#include <cstdio>

namespace Grimvale
{
namespace
{
std::string describe(const LevelFile& level, const char* array, uint32_t index)
{
    return level.fileName + ", \"" + array + "\" element " + std::to_string(index);
}

std::string objectName(uint32_t index)
{
    return "\"objects\" element " + std::to_string(index);
}

std::string pixels(float value)
{
    char text[32];
    // %g gives six significant digits and drops trailing zeros, so 12.5 prints as "12.5" and 80
    // prints as "80".
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}
} // namespace

LevelLayoutChecker::Findings LevelLayoutChecker::check(const LevelFile& level) const
{
    Findings findings;
    // A level that was not read, or was refused, yields no findings at all.
    if (level.status != LevelFile::Status::LOADED)
        return findings;
    const std::vector<Solid> solids = solidsOf(level);
    checkFinishPoints(level, solids, findings);
    checkOverlaps(level, solids, findings);
    checkSlabs(level, solids, findings);
    return findings;
}

// The bodies the level's objects get: a box (a circle as its square) where the object collides
// and is built with its physics on, centred on the object whatever its picture's scale.
std::vector<LevelLayoutChecker::Solid> LevelLayoutChecker::solidsOf(const LevelFile& level) const
{
    std::vector<Solid> solids;
    for (const auto& object : level.objects)
    {
        const auto definition = definitions.getObjectDefinition(object.objectDefinitionId);
        // Skipped are objects without a known definition, without collision, or built with physics
        // off.
        if (!definition || !definition->collision || !object.physicsEnabled)
            continue;
        const BodyDefinition& body = definition->bodyDefinition;
        if (body.sensor || (body.shape != SHAPE_BOX && body.shape != SHAPE_CIRCLE))
            continue;
        // Body sizes in physics units become pixels, and a circle of radius r becomes a square of
        // half side r. Only the placement's position is used, so scale and rotation leave the box
        // unchanged.
        const float halfWidth = (body.shape == SHAPE_BOX ? body.width / 2.0F : body.radius) * PIXELS_PER_UNIT;
        const float halfHeight =
            (body.shape == SHAPE_BOX ? body.height / 2.0F : body.radius) * PIXELS_PER_UNIT;
        const tessel::Vector2& centre = object.placement.position;
        solids.push_back({object.index, centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
                          centre.y + halfHeight, definition->type == PLAIN_TYPE});
    }
    return solids;
}

void LevelLayoutChecker::checkFinishPoints(const LevelFile& level, const std::vector<Solid>& solids,
                                           Findings& findings)
{
    for (const auto& finish : level.finishPoints)
    {
        // The marker's box: at x 0, y 1000 it spans -5 .. 5 across and 850 .. 1150 up.
        const float left = finish.position.x - MARKER_WIDTH / 2.0F;
        const float right = finish.position.x + MARKER_WIDTH / 2.0F;
        const float bottom = finish.position.y - MARKER_HEIGHT / 2.0F;
        const float top = finish.position.y + MARKER_HEIGHT / 2.0F;
        // A finish counts as buried only when a single solid holds the whole marker; a marker
        // lying across two solids does not count.
        const auto buried = std::find_if(solids.begin(), solids.end(),
                                         [&](const Solid& solid) {
                                             return solid.left <= left && right <= solid.right &&
                                                    solid.bottom <= bottom && top <= solid.top;
                                         });
        if (buried != solids.end())
        {
            findings.problems.push_back(describe(level, "finishPoints", finish.index) +
                                        ": the finish lies inside the body of " + objectName(buried->index) +
                                        ", where no runner can touch it");
            // A buried finish is not checked for reach as well.
            continue;
        }
        // A runner standing on a surface at height g covers g .. g + RUNNER_SIZE and a held jump
        // lifts that by JUMP_RISE: the finish is in reach from g up to its own top.
        const float lowestGround = bottom - RUNNER_SIZE - JUMP_RISE;
        // With the box above, lowestGround is 850 - 120 - 480 = 250. A solid whose top lies above
        // 250 and at most at 1150, reaching anywhere between x -725 and 725, counts as ground in
        // reach.
        const bool groundInReach = std::any_of(solids.begin(), solids.end(),
                                               [&](const Solid& solid)
                                               {
                                                   return solid.top > lowestGround && solid.top <= top &&
                                                          solid.right >= left - JUMP_CARRY &&
                                                          solid.left <= right + JUMP_CARRY;
                                               });
        if (!groundInReach)
            findings.warnings.push_back(
                describe(level, "finishPoints", finish.index) +
                ": no ground within a jump of the finish; a runner may never reach it");
    }
}

// Swept from left to right, each pair once, reported on the later element of the file.
void LevelLayoutChecker::checkOverlaps(const LevelFile& level, std::vector<Solid> solids, Findings& findings)
{
    // Sorted by left edge, so the inner loop can stop at the first solid that starts at or past
    // the current one's right edge minus the tolerance; no solid after it can overlap on x.
    std::sort(solids.begin(), solids.end(), [](const Solid& a, const Solid& b) { return a.left < b.left; });
    std::vector<std::pair<uint32_t, std::string>> found;
    for (std::size_t i = 0; i < solids.size(); ++i)
        for (std::size_t j = i + 1; j < solids.size() && solids[j].left < solids[i].right - OVERLAP_TOLERANCE;
             ++j)
        {
            const Solid& a = solids[i];
            const Solid& b = solids[j];
            const float across = std::min(a.right, b.right) - std::max(a.left, b.left);
            const float up = std::min(a.top, b.top) - std::max(a.bottom, b.bottom);
            // Both axes must overlap by more than the tolerance. Boxes that share an edge, or
            // overlap by 0.5 pixels, only touch.
            if (across <= OVERLAP_TOLERANCE || up <= OVERLAP_TOLERANCE)
                continue;
            const Solid& later = a.index > b.index ? a : b;
            const Solid& earlier = a.index > b.index ? b : a;
            found.emplace_back(later.index, describe(level, "objects", later.index) +
                                                ": its body overlaps that of " + objectName(earlier.index) +
                                                " by " + pixels(across) + " x " + pixels(up) + " pixels");
        }
    // A stable sort, so warnings on the same object keep their sweep order while all are grouped
    // by the later object's file index.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& warning : found)
        findings.warnings.push_back(std::move(warning.second));
}

void LevelLayoutChecker::checkSlabs(const LevelFile& level, const std::vector<Solid>& solids,
                                    Findings& findings)
{
    for (const Solid& solid : solids)
    {
        const float width = solid.right - solid.left;
        const float height = solid.top - solid.bottom;
        // Only plain solids are checked. A 160 x 80 body is warned about; an 80.5 x 80 one is not,
        // since its width exceeds its height by no more than the tolerance.
        if (solid.plain && width > height + OVERLAP_TOLERANCE)
            findings.warnings.push_back(
                describe(level, "objects", solid.index) + ": its body is " + pixels(width) + " x " +
                pixels(height) +
                " pixels, wider than tall: a runner near its ends is pushed sideways off "
                "it (build floors of square pieces)");
    }
}
} // namespace Grimvale
