/*
 * Plays a level with plain taps: play steps one frame at a time, and when the runner is alive,
 * grounded and rested since its last release, obstacleAhead scans the level's entities for
 * something in front of it. On a hit a tap is recorded with Press's down/up convention and played
 * at once, so the list can be replayed as it stands.
 */
#include "NaivePlayer.h"

#include "Box.h"
#include "entities/Level.h"
#include "entities/Object.h"
#include "entities/ObjectKinds.h"
#include "entities/Player.h"
#include "level/ObjectDefinition.h"
#include "physics/Body.h"
#include "scenes/GameScene.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace replayfind
{
bool NaivePlayer::obstacleAhead() const
{
    const auto scene = run.getScene();
    if (!scene || scene->getPlayers().empty() || !scene->getLevel())
        return false;
    const auto& runner = *scene->getPlayers().front();
    if (!runner.isAlive() || !runner.getBody())
        return false;
    const Box self = boxOf(*runner.getBody());
    // way is +1 running right and -1 left, so the boxes below lie on the side the runner faces.
    const float way = runner.getDirection() == Grimvale::DIRECTION_LEFT ? -1.0F : 1.0F;
    const float front = way > 0.0F ? self.right : self.left;
    const float far = front + way * LOOK_AHEAD;
    const float nearX = std::min(front, far);
    const float farX = std::max(front, far);

    // The tile ahead at body height (a step or a wall), from its feet down a tile (spikes standing
    // there or in a dip), and a strip under the far end of it (is there still ground).
    const Box path{nearX, self.bottom + 4.0F, farX, self.top};
    const Box low{nearX, self.bottom - LOOK_AHEAD, farX, self.top};
    // The ground probe is a 4 px wide strip 10 px back from the far end, from 2 to 12 px below the
    // feet. Example: facing right with the right edge at 100, far is 180 and the strip spans x 168
    // to 172.
    const float groundX = far - way * 10.0F;
    const Box ground{groundX - 2.0F, self.bottom - 12.0F, groundX + 2.0F, self.bottom - 2.0F};

    bool groundAhead = false;
    for (const auto& entity : scene->getLevel()->getEntities())
    {
        const auto object = std::dynamic_pointer_cast<Grimvale::Object>(entity);
        if (!object || !object->getBody() || !object->getBody()->active)
            continue;
        const Box box = boxOf(*object->getBody());
        const auto& definition = *object->getDefinition();
        // Hazards are tested before the collision filter and against the deeper low box, so spikes
        // below foot level still cause a tap.
        if (definition.type == Grimvale::OBJECT_TYPE_HAZARD && box.overlaps(low))
            return true;
        if (!definition.collision)
            continue;
        if (box.overlaps(path))
            return true;
        groundAhead = groundAhead || box.overlaps(ground);
    }
    // No solid under the strip means a gap ahead, which also calls for a jump.
    return !groundAhead;
}

void NaivePlayer::play(uint64_t lastFrame, std::vector<Press>& presses)
{
    uint64_t releasedAt = 0;
    while (run.getFrame() < lastFrame)
    {
        const Probe state = run.probe();
        // Before frame 60 a runner that is not alive is waited for rather than ending play.
        if (state.finished || (!state.alive && run.getFrame() > 60))
            return;
        const auto scene = run.getScene();
        const bool grounded =
            scene && !scene->getPlayers().empty() && scene->getPlayers().front()->isGrounded();
        const uint64_t next = run.getFrame() + 1;
        // next is the frame the press would start in, and REST_FRAMES must have passed since the
        // last release. Example: a tap at 100 releases at 103, so the next can start at 123.
        if (state.alive && grounded && next >= releasedAt + REST_FRAMES && obstacleAhead())
        {
            presses.push_back({next, next + TAP_FRAMES});
            releasedAt = next + TAP_FRAMES;
            // The tap is played in full here, so no obstacle checks run during its held frames.
            for (uint64_t i = 0; i < TAP_FRAMES; ++i)
                run.frame(true);
            continue;
        }
        run.frame(false);
    }
}
} // namespace replayfind
