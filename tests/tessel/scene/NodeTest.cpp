/*
 * Checks how nodes form a tree and how that tree is drawn: single parenthood, clamped opacity,
 * transforms with clockwise rotation and flips, hit tests against a bounding box, visibility, draw
 * order by z within a layer, culling, and removal during a draw. ProbeNode appends its name to the
 * fixture's drawn list whenever it draws and can run code in the middle of the walk, so each draw
 * test compares that list with the expected order.
 */
#include "tessel/scene/Node.h"
#include "support/EngineFixture.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/MathConstants.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::scene;

namespace
{
// A node that records when it is drawn and can run code from inside the walk.
class ProbeNode : public Node
{
public:
    // The journal is held by reference, so it must outlive the node; the fixture's drawn list
    // does.
    ProbeNode(std::vector<std::string>& journal, std::string nodeName)
        : log(journal), name(std::move(nodeName))
    {
    }

    void drawSelf() override
    {
        Node::drawSelf();
        log.push_back(name);
    }
    // The hook runs before the base visit, so it can change the tree while the parent is still
    // walking its children.
    void visit(const Matrix4& parent, bool dirty) override
    {
        if (onVisit)
            onVisit();
        Node::visit(parent, dirty);
    }
    // Exposes the protected box setter so tests can give a probe a size.
    void setBox(const AABB2& box) { setBoundingBox(box); }

    std::function<void()> onVisit;

private:
    std::vector<std::string>& log;
    std::string name;
};

class NodeTest : public testing_support::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        layer = Layer::create();
        // Computes the projection up front; the culling test relies on the window showing -400 to
        // 400 horizontally.
        layer->getCamera()->updateProjection();
    }

    std::shared_ptr<ProbeNode> probe(const std::string& name, float nodeZ = 0.0F)
    {
        auto node = std::make_shared<ProbeNode>(drawn, name);
        node->setZ(nodeZ);
        return node;
    }

    static void expectNear(const Vector2& actual, const Vector2& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4F);
        EXPECT_NEAR(actual.y, expected.y, 1e-4F);
    }

    std::shared_ptr<Layer> layer;
    std::vector<std::string> drawn;
};
} // namespace

// addChild refuses a node that already has a parent, whether the same parent or another, until
// removeFromParent frees it.
TEST_F(NodeTest, ANodeHasAtMostOneParent)
{
    auto parent = std::make_shared<Node>();
    auto other = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    EXPECT_TRUE(parent->addChild(child));
    EXPECT_FALSE(parent->addChild(child));
    EXPECT_FALSE(other->addChild(child));
    EXPECT_TRUE(child->removeFromParent());
    EXPECT_TRUE(other->addChild(child));
    EXPECT_TRUE(parent->hasChild(std::make_shared<Node>()) == false);
}

TEST_F(NodeTest, OpacityIsClampedAndZLeavesTheTransformAlone)
{
    Node node;
    node.setOpacity(-0.5F);
    EXPECT_EQ(node.getOpacity(), 0.0F);
    node.setOpacity(2.0F);
    EXPECT_EQ(node.getOpacity(), 1.0F);

    // Reading the transform first leaves it clean, so the check sees only what setZ does.
    node.getTransform();
    node.setZ(5.0F);
    EXPECT_FALSE(node.isTransformDirty());
}

TEST_F(NodeTest, TransformAppliesRotationClockwiseAndFlips)
{
    struct Case
    {
        float rotation;
        Vector2 scale;
        bool flipX;
        bool flipY;
        Vector2 expected; // where local (1, 0) lands relative to the position
    };
    // Rotation is clockwise: PI / 2 takes (1, 0) to (0, -1), and -PI / 2 with scale 2 takes it to
    // (2, 0) and then to (0, 2). Flipping y leaves the x axis unchanged.
    const Case cases[] = {
        {PI / 2, {1, 1}, false, false, {0, -1}},
        {0, {2, 1}, true, false, {-2, 0}},
        {0, {1, 3}, false, true, {1, 0}},
        {-PI / 2, {2, 2}, false, false, {0, 2}},
    };
    for (const auto& c : cases)
    {
        Node node;
        node.setPosition({10, 20});
        node.setRotation(c.rotation);
        node.setScale(c.scale);
        node.setFlipX(c.flipX);
        node.setFlipY(c.flipY);
        expectNear(node.convertLocalToWorld({1, 0}) - Vector2(10, 20), c.expected);
        // A round trip through world space must return the local point for every case.
        expectNear(node.convertWorldToLocal(node.convertLocalToWorld({0.25F, -3})), {0.25F, -3});
    }
}

TEST_F(NodeTest, ChildrenFollowTheirParentsTransform)
{
    auto parent = std::make_shared<Node>();
    auto child = std::make_shared<Node>();
    parent->addChild(child);
    layer->addChild(parent);
    parent->setPosition({100, 0});
    parent->setScale({2, 2});
    child->setPosition({5, 5});

    // Drawing walks the tree, passing the parent's transform down; (5, 5) scaled by 2 and moved by
    // 100 lands at (110, 10).
    layer->draw();
    expectNear(child->convertLocalToWorld({0, 0}), {110, 10});
}

TEST_F(NodeTest, ContainsWorldPointIncludesTheBorder)
{
    auto node = probe("n");
    // Moved to (100, 100), the box covers 90 to 110 by 95 to 105, edges included.
    node->setBox(AABB2({-10, -5}, {10, 5}));
    node->setPosition({100, 100});
    EXPECT_TRUE(node->containsWorldPoint({110, 105}));
    EXPECT_TRUE(node->containsWorldPoint({90, 95}));
    EXPECT_FALSE(node->containsWorldPoint({110.01F, 100}));
}

TEST_F(NodeTest, OverlapsWorldRectangle)
{
    auto node = probe("n");
    node->setBox(AABB2({0, 0}, {10, 10}));
    // Rotated clockwise, the corners (0, 0), (10, 0), (0, 10) and (10, 10) land near (0, 0),
    // (7.07, -7.07), (7.07, 7.07) and (14.14, 0).
    node->setRotation(PI / 4); // the box is now a diamond in world space
    const struct
    {
        const char* what;
        Rectangle rectangle;
        bool overlaps;
    } cases[] = {
        {"encloses it", {-100, -100, 200, 200}, true},
        {"lies inside it", {1, -1, 0.5F, 0.5F}, true},
        {"crosses it", {5, -20, 1, 40}, true},
        {"far away", {20, 20, 5, 5}, false},
        {"beside its corner", {-2, -2, 1, 1}, false},
        {"a point inside it", {1.25F, -0.75F, 0, 0}, true},
        {"a point far away", {50, 50, 0, 0}, false},
        {"a point beside its corner", {-1.5F, -1.5F, 0, 0}, false},
        {"a line across it", {5, -20, 0, 40}, true},
        {"a line far away", {50, -20, 0, 40}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(node->overlapsWorldRectangle(c.rectangle), c.overlaps) << c.what;
}

TEST_F(NodeTest, InvisibleParentHidesItsSubtree)
{
    auto parent = probe("parent");
    auto child = probe("child");
    parent->addChild(child);
    layer->addChild(parent);
    parent->setVisible(false);
    layer->draw();
    EXPECT_TRUE(drawn.empty());
    // Hidden subtrees must not reach the draw queue, not merely be skipped when drawing.
    EXPECT_TRUE(layer->getDrawQueue().empty());
}

TEST_F(NodeTest, ChildRemovedDuringAVisitIsSkippedAndSiblingsStillVisited)
{
    auto parent = probe("parent");
    auto first = probe("first");
    auto second = probe("second");
    auto third = probe("third");
    for (const auto& child : {first, second, third})
        parent->addChild(child);
    layer->addChild(parent);
    // Removing second while parent walks its children must not stop third from being visited.
    first->onVisit = [&] { parent->removeChild(second); };

    layer->draw();
    EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "first", "third"}));
    EXPECT_FALSE(parent->hasChild(second));
    EXPECT_FALSE(second->hasParent());
}

TEST_F(NodeTest, LayerDrawsGreaterZFirstAndKeepsQueueOrderForTies)
{
    layer->addChild(probe("front", -1));
    layer->addChild(probe("tieA", 0));
    layer->addChild(probe("back", 5));
    layer->addChild(probe("tieB", 0));
    layer->draw();
    // Greater z is drawn first, and equal z keeps the order in which the children were added.
    EXPECT_EQ(drawn, (std::vector<std::string>{"back", "tieA", "tieB", "front"}));
}

TEST_F(NodeTest, UnsortedChildrenAreDrawnByTheirParentAroundIt)
{
    auto parent = probe("parent");
    auto behind = probe("behind", 1);
    auto before = probe("before", -1);
    for (const auto& child : {behind, before})
    {
        child->setLayerSorted(false);
        parent->addChild(child);
    }
    layer->addChild(parent);
    layer->draw();
    // Unsorted children stay out of the layer's queue, and the parent's pass draws them after
    // itself in the order they were added, whatever their z.
    EXPECT_EQ(layer->getDrawQueue().size(), 1U);
    EXPECT_EQ(drawn, (std::vector<std::string>{"parent", "behind", "before"}));
}

TEST_F(NodeTest, CullingNeedsALayerAndSkipsNodesFarOffScreen)
{
    auto loose = probe("loose");
    // A node in no layer is never in view.
    EXPECT_FALSE(loose->isInView());

    auto empty = probe("empty");
    empty->setPosition({1e6F, 1e6F});
    layer->addChild(empty);
    EXPECT_TRUE(empty->isInView()); // an empty box is always drawn

    auto boxed = probe("boxed");
    boxed->setBox(AABB2({-10, -10}, {10, 10}));
    layer->addChild(boxed);
    EXPECT_TRUE(boxed->isInView());
    // The box spans 401 to 421, wholly past the right edge; at 409 its left edge, 399, is still
    // inside.
    boxed->setPosition({400 + 11, 0}); // the window shows -400 ... 400
    EXPECT_FALSE(boxed->isInView());
    boxed->setPosition({400 + 9, 0});
    EXPECT_TRUE(boxed->isInView());
}

TEST_F(NodeTest, ReleasedParentLeavesSurvivingChildrenParentless)
{
    auto child = std::make_shared<Node>();
    {
        auto parent = std::make_shared<Node>();
        parent->addChild(child);
        layer->addChild(parent);
        EXPECT_EQ(child->getLayer(), layer);
        // The layer lets go of the parent, and the end of this scope drops the last handle here.
        layer->removeChild(parent);
    }
    // The child's link did not keep the parent alive, so the child is left with no parent and no
    // layer.
    EXPECT_FALSE(child->hasParent());
    EXPECT_EQ(child->getLayer(), nullptr);
}
