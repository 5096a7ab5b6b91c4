#include "support/EngineFixture.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Fade.h"
#include "tessel/scene/Move.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/Parallel.h"
#include "tessel/scene/Scale.h"
#include "tessel/scene/Sequence.h"

#include <gtest/gtest.h>

using namespace tessel;
using namespace tessel::scene;

namespace
{
// Exercises the Move, Fade, Scale, Sequence and Parallel animators on Node. The tests drive them
// either by hand-stepped frames in advance() or through theEngine().run(). Each animator is
// started on a node, or given one through animate, and then updated until done. Its final values
// must land exactly on the target. Groups split one progress value across their children. Starting
// an animator that is already running changes nothing. An animator whose node or own owner has
// gone away must neither crash nor keep the node alive.
class AnimatorTest : public testing_support::EngineFixture
{
protected:
    // Frames of a fixed length, through the engine's real update-callback walk.
    void advance(float seconds, float frame = 0.25F)
    {
        // With seconds 1 and frame 0.25 this runs four frames. The 1e-6 slack stops float drift
        // from adding a fifth. Finished animators are skipped.
        for (float t = 0; t < seconds - 1e-6F; t += frame)
            for (const auto& animator : running)
                if (animator->isRunning())
                    animator->update(frame);
    }

    std::vector<std::shared_ptr<Animator>> running;
};
} // namespace

TEST_F(AnimatorTest, MoveReachesItsTargetExactlyAndStops)
{
    for (const bool relative : {true, false})
    {
        auto node = std::make_shared<Node>();
        node->setPosition({10, 10});
        auto move = std::make_shared<Move>(2.0F, Vector2(100, 0), relative);
        node->animate(move);
        running = {move};

        advance(1.0F);
        // The relative move adds (100, 0), so halfway x is 10 + 50 = 60. The absolute move heads
        // for x 100, so halfway is 10 + 0.5 * 90 = 55.
        EXPECT_FLOAT_EQ(node->getPosition().x, relative ? 60.0F : 55.0F);
        // 2.5 seconds in total exceeds the length of 2, yet the node stops exactly on the target.
        advance(1.5F);
        EXPECT_EQ(node->getPosition(), relative ? Vector2(110, 10) : Vector2(100, 0));
        EXPECT_TRUE(move->isDone());
        EXPECT_FALSE(move->isRunning());
    }
}

TEST_F(AnimatorTest, FadeAndScaleInterpolateFromTheStartValue)
{
    auto node = std::make_shared<Node>();
    node->setOpacity(0.5F);
    // A non-relative fade from 0.5 to 0 is at 0.25 halfway.
    auto fade = std::make_shared<Fade>(1.0F, 0.0F, false);
    fade->start(node);
    running = {fade};
    advance(0.5F);
    EXPECT_FLOAT_EQ(node->getOpacity(), 0.25F);

    // A relative scale adds (1, 3) to the start scale (1, 1), so progress 0.5 gives (1.5, 2.5).
    auto scale = std::make_shared<Scale>(1.0F, Vector2(1, 3), true);
    scale->start(node);
    scale->setProgress(0.5F);
    EXPECT_EQ(node->getScale(), Vector2(1.5F, 2.5F));
}

TEST_F(AnimatorTest, GroupsSpreadProgressOverTheirChildren)
{
    auto move = std::make_shared<Move>(1.0F, Vector2(1, 0), true);
    auto fade = std::make_shared<Fade>(1.0F, 0.0F, false);
    // A sequence's length is the sum of its children's, here 2. Progress 0.75 is 1.5 seconds: the
    // move is done and the fade is halfway.
    Sequence sequence({move, fade});
    EXPECT_FLOAT_EQ(sequence.getLength(), 2.0F);
    sequence.setProgress(0.75F);
    EXPECT_FLOAT_EQ(move->getProgress(), 1.0F);
    EXPECT_FLOAT_EQ(fade->getProgress(), 0.5F);

    auto shortOne = std::make_shared<Fade>(1.0F, 0.0F, false);
    auto longOne = std::make_shared<Fade>(3.0F, 0.0F, false);
    // A parallel group's length is its longest child's, here 3. Progress 2/3 is 2 seconds, so the
    // short fade is done and the long one is at 2/3.
    Parallel parallel({shortOne, longOne});
    EXPECT_FLOAT_EQ(parallel.getLength(), 3.0F);
    parallel.setProgress(2.0F / 3.0F);
    EXPECT_FLOAT_EQ(shortOne->getProgress(), 1.0F);
    EXPECT_FLOAT_EQ(longOne->getProgress(), 2.0F / 3.0F);
    EXPECT_FLOAT_EQ(Parallel({}).getLength(), 0.0F);
}

TEST_F(AnimatorTest, StartingARunningAnimatorChangesNothing)
{
    auto first = std::make_shared<Node>();
    auto second = std::make_shared<Node>();
    auto move = std::make_shared<Move>(1.0F, Vector2(5, 0), true);
    // The second start is ignored because the move is already running.
    move->start(first);
    move->start(second);
    EXPECT_EQ(move->getTargetNode(), first);
}

TEST_F(AnimatorTest, RestartedMidwayRelativeAnimatorsKeepTheirTargets)
{
    auto node = std::make_shared<Node>();
    node->setOpacity(0.5F);
    auto grouped = std::make_shared<Node>();
    const std::vector<std::pair<std::shared_ptr<Animator>, std::shared_ptr<Node>>> animated = {
        {std::make_shared<Move>(1.0F, Vector2(8, 0), true), node},
        {std::make_shared<Scale>(1.0F, Vector2(2, 2), true), node},
        {std::make_shared<Fade>(1.0F, -0.4F, true), node},
        {std::make_shared<Parallel>(
             std::vector<std::shared_ptr<Animator>>{std::make_shared<Move>(1.0F, Vector2(0, 4), true)}),
         grouped},
    };
    for (const auto& [animator, target] : animated)
    {
        animator->start(target);
        running.push_back(animator);
    }
    advance(0.5F);
    for (const auto& [animator, target] : animated)
        animator->start(target); // from the half-way values, a restart would overshoot
    // Relative targets fixed at the first start hold. Scale (1, 1) + (2, 2) = (3, 3), and opacity
    // 0.5 - 0.4 = 0.1.
    advance(1.0F);
    EXPECT_EQ(node->getPosition(), Vector2(8, 0));
    EXPECT_EQ(node->getScale(), Vector2(3, 3));
    EXPECT_FLOAT_EQ(node->getOpacity(), 0.1F);
    EXPECT_EQ(grouped->getPosition(), Vector2(0, 4));
}

TEST_F(AnimatorTest, AnimatorOutlivesItsNodeAndStillCompletesThroughTheEngine)
{
    auto move = std::make_shared<Move>(0.5F, Vector2(5, 0), true);
    {
        auto node = std::make_shared<Node>();
        move->start(node);
    }
    // theEngine().run() supplies the frames, up to 60, and the loop stops once the move finishes.
    for (int frame = 0; frame < 60 && move->isRunning(); ++frame)
        theEngine().run();
    EXPECT_TRUE(move->isDone());
    // The animator does not keep its node alive: with the node gone, it still finishes and reports
    // a null target.
    EXPECT_EQ(move->getTargetNode(), nullptr);
}

TEST_F(AnimatorTest, DestroyedAnimatorIsNeverCalledAgain)
{
    auto node = std::make_shared<Node>();
    {
        // The fade is destroyed right after starting, so it never changes the node. The opacity
        // stays at the default of 1.
        auto fade = std::make_shared<Fade>(10.0F, 0.0F, false);
        fade->start(node);
    }
    theEngine().run(); // must not call into the destroyed animator
    EXPECT_EQ(node->getOpacity(), 1.0F);
}
