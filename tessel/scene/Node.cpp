/*
 * Keeps each node's local, world and inverse transforms as caches that dirty flags tell when to
 * rebuild. Setters mark them stale; visit pushes a changed parent transform down and queues nodes
 * that pass the layer test, with children locked against changes. draw renders a node and its
 * children that are not layer-sorted. Picking and overlap tests map world points into local space
 * and compare them with the bounding box.
 */
#include "tessel/scene/Node.h"

#include "tessel/engine/Engine.h"
#include "tessel/math/MathConstants.h"
#include "tessel/scene/Animator.h"
#include "tessel/scene/Layer.h"
#include "tessel/video/Renderer.h"

#include <algorithm>
#include <cmath>

namespace tessel::scene
{
namespace
{
// Solves p1 + t·r = q1 + u·s, and both parameters in 0 to 1 mean a crossing, ends included.
// Example: (0,0)-(2,0) against (1,-1)-(1,1) gives denominator 4 and t = u = 0.5.
bool segmentsIntersect(const Vector2& p1, const Vector2& p2, const Vector2& q1, const Vector2& q2)
{
    const Vector2 r = p2 - p1;
    const Vector2 s = q2 - q1;
    const float denominator = r.x * s.y - r.y * s.x;
    if (denominator == 0.0F)
        return false; // parallel edges: an overlap would already show as a corner inside the box
    const Vector2 qp = q1 - p1;
    const float t = (qp.x * s.y - qp.y * s.x) / denominator;
    const float u = (qp.x * r.y - qp.y * r.x) / denominator;
    return t >= 0.0F && t <= 1.0F && u >= 0.0F && u <= 1.0F;
}

// Inside or on the border of a convex quad given in either winding.
bool quadContains(const Vector2 (&quad)[4], const Vector2& point)
{
    // A zero cross product (a point on an edge's line) counts as neither sign, so border points
    // pass. Example: the unit square and (0.5, 0.5) give only positive crosses.
    bool anyPositive = false;
    bool anyNegative = false;
    for (int i = 0; i < 4; ++i)
    {
        const Vector2 edge = quad[(i + 1) % 4] - quad[i];
        const Vector2 toPoint = point - quad[i];
        const float cross = edge.x * toPoint.y - edge.y * toPoint.x;
        anyPositive = anyPositive || cross > 0.0F;
        anyNegative = anyNegative || cross < 0.0F;
    }
    return !(anyPositive && anyNegative);
}

Vector2 toVector2(const Vector4& v)
{
    return {v.x, v.y};
}
} // namespace

bool Node::addChild(const std::shared_ptr<Node>& node)
{
    if (!NodeContainer::addChild(node))
        return false;
    // The new child takes this node's layer and its current world transform as its parent
    // transform.
    node->addToLayer(layer);
    node->updateTransform(getTransform());
    return true;
}

bool Node::removeFromParent()
{
    const auto living = parent.lock();
    if (!living)
        return false;
    // Returns true once a living parent is asked, even when the removal is deferred or the child
    // is not found there.
    living->removeChild(sharedNode());
    return true;
}

void Node::markTransformDirty()
{
    localTransformDirty = true;
    transformDirty = true;
    inverseTransformDirty = true;
}

void Node::setPosition(const Vector2& newPosition)
{
    position = newPosition;
    markTransformDirty();
}

void Node::setRotation(float newRotation)
{
    rotation = newRotation;
    markTransformDirty();
}

void Node::setScale(const Vector2& newScale)
{
    scale = newScale;
    markTransformDirty();
}

void Node::setOpacity(float newOpacity)
{
    // Opacity takes no part in the transform, so no cache is marked; 1.4 is stored as 1.
    opacity = std::clamp(newOpacity, 0.0F, 1.0F);
}

void Node::setFlipX(bool flip)
{
    flipX = flip;
    markTransformDirty();
}

void Node::setFlipY(bool flip)
{
    flipY = flip;
    markTransformDirty();
}

void Node::calculateLocalTransform()
{
    const Matrix4 translation = Matrix4::createTranslation(position.x, position.y, 0.0F);

    // A positive rotation turns clockwise.
    const double angle = static_cast<double>(TAU - rotation);
    // The cosine and sine of TAU minus rotation equal those of the negated rotation, so the matrix
    // turns by minus rotation.
    Matrix4 rotationMatrix = Matrix4::IDENTITY;
    rotationMatrix.m[0] = static_cast<float>(std::cos(angle));
    rotationMatrix.m[1] = static_cast<float>(std::sin(angle));
    rotationMatrix.m[4] = -static_cast<float>(std::sin(angle));
    rotationMatrix.m[5] = static_cast<float>(std::cos(angle));

    const Matrix4 scaleMatrix =
        Matrix4::createScale(scale.x * (flipX ? -1.0F : 1.0F), scale.y * (flipY ? -1.0F : 1.0F), 1.0F);

    // Scale and flip apply first, then rotation, then translation.
    localTransform = translation * rotationMatrix * scaleMatrix;
    localTransformDirty = false;
}

void Node::calculateTransform()
{
    if (localTransformDirty)
        calculateLocalTransform();
    transform = parentTransform * localTransform;
    transformDirty = false;
    // Tells the next visit to hand the new world transform to the children.
    updateChildrenTransform = true;
}

void Node::calculateInverseTransform()
{
    if (transformDirty)
        calculateTransform();
    inverseTransform = transform;
    transform.invert(inverseTransform);
    inverseTransformDirty = false;
}

const Matrix4& Node::getTransform()
{
    if (transformDirty)
        calculateTransform();
    return transform;
}

void Node::updateTransform(const Matrix4& newParentTransform)
{
    // Only the world and inverse caches go stale; the local transform depends on this node's own
    // properties alone.
    parentTransform = newParentTransform;
    transformDirty = true;
    inverseTransformDirty = true;
}

Vector2 Node::convertWorldToLocal(const Vector2& worldPosition)
{
    if (transformDirty)
        calculateTransform();
    if (inverseTransformDirty)
        calculateInverseTransform();
    return toVector2(inverseTransform.transformPoint(Vector3(worldPosition.x, worldPosition.y, 0.0F)));
}

Vector2 Node::convertLocalToWorld(const Vector2& localPosition)
{
    return toVector2(getTransform().transformPoint(Vector3(localPosition.x, localPosition.y, 0.0F)));
}

bool Node::containsWorldPoint(const Vector2& worldPosition)
{
    return boundingBox.containsPoint(convertWorldToLocal(worldPosition));
}

bool Node::overlapsWorldRectangle(const Rectangle& worldRectangle)
{
    // The rectangle's y runs upward: bottom is y and top is y plus height.
    const float left = worldRectangle.x;
    const float right = worldRectangle.x + worldRectangle.width;
    const float bottom = worldRectangle.y;
    const float top = worldRectangle.y + worldRectangle.height;
    // The corners are mapped in order around the rectangle, so consecutive corners form its edges.
    const Vector2 corners[4] = {convertWorldToLocal({left, top}), convertWorldToLocal({right, top}),
                                convertWorldToLocal({right, bottom}), convertWorldToLocal({left, bottom})};

    const Vector2& min = boundingBox.min;
    const Vector2& max = boundingBox.max;
    uint32_t outside = 0;
    for (const Vector2& corner : corners)
    {
        if (boundingBox.containsPoint(corner))
            return true;
        // Each bit marks a corner in one diagonal region outside the box: below-left 1,
        // below-right 2, above-right 4 and above-left 8.
        if (corner.x < min.x && corner.y < min.y)
            outside |= 1U;
        else if (corner.x > max.x && corner.y < min.y)
            outside |= 2U;
        else if (corner.x > max.x && corner.y > max.y)
            outside |= 4U;
        else if (corner.x < min.x && corner.y > max.y)
            outside |= 8U;
    }
    if (outside == 15U)
        return true; // the quad surrounds the box

    // A turned quad can surround the box without a corner in each diagonal region. A quad with
    // no area surrounds nothing (every point would pass the sign test on its edges).
    const Vector2 boxCorners[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    if (worldRectangle.width != 0.0F && worldRectangle.height != 0.0F && quadContains(corners, boxCorners[0]))
        return true;

    // Failing all the above, any crossing between a rectangle edge and a box edge means overlap.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (segmentsIntersect(corners[i], corners[(i + 1) % 4], boxCorners[j], boxCorners[(j + 1) % 4]))
                return true;
    return false;
}

bool Node::isInView()
{
    const auto living = layer.lock();
    if (!living)
        return false;
    // An empty box always counts as in view, and so does a node with no renderer to test against.
    if (boundingBox.isEmpty())
        return true;
    const auto& renderer = theEngine().getRenderer();
    if (!renderer)
        return true;
    return renderer->isInView(getTransform(), boundingBox, *living->getCamera());
}

bool Node::passesQueueTest(const std::shared_ptr<Layer>& lockedLayer)
{
    if (!lockedLayer)
        return false;
    const bool parentIsLayer = parent.lock() == std::static_pointer_cast<NodeContainer>(lockedLayer);
    return (layerSorted || parentIsLayer) && isInView();
}

void Node::queueIfPasses(const std::shared_ptr<Layer>& lockedLayer)
{
    if (passesQueueTest(lockedLayer))
        lockedLayer->queueForDrawing(sharedNode());
}

void Node::sortChildrenByZ()
{
    // Greater z comes first; the stable sort keeps insertion order for equal z.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->getZ() > b->getZ(); });
}

void Node::visit(const Matrix4& newParentTransform, bool parentTransformDirty)
{
    // Taking the parent transform before the visibility test keeps a hidden node's world transform
    // pending, so it is rebuilt and passed to the children once the node is shown.
    if (parentTransformDirty)
        updateTransform(newParentTransform);
    if (!visible)
        return;
    if (transformDirty)
        calculateTransform();

    const auto lockedLayer = layer.lock();
    // A leaf queues itself and clears the flag, having no children to pass a transform to.
    if (children.empty())
    {
        queueIfPasses(lockedLayer);
        updateChildrenTransform = false;
        return;
    }

    lock();
    sortChildrenByZ();
    std::size_t index = 0;
    // Children in front of nothing (z below 0) are visited before this node queues itself.
    for (; index < children.size(); ++index)
    {
        const auto child = children[index];
        // Children pending removal are skipped without ending the leading run.
        if (child->remove)
            continue;
        // Written as not-less-than, so a NaN z also ends the leading run.
        if (!(child->getZ() < 0.0F))
            break;
        child->visit(transform, updateChildrenTransform);
    }
    queueIfPasses(lockedLayer);
    for (; index < children.size(); ++index)
    {
        const auto child = children[index];
        if (!child->remove)
            child->visit(transform, updateChildrenTransform);
    }
    unlock();
    updateChildrenTransform = false;
}

void Node::drawUnsortedChild(const std::shared_ptr<Node>& child)
{
    // Layer-sorted children are drawn from the layer's queue instead; this draws only the child
    // itself, not its subtree.
    if (!child->isLayerSorted() && child->isVisible() && child->isInView())
        child->drawSelf();
}

void Node::draw()
{
    if (children.empty())
    {
        drawSelf();
        return;
    }
    lock();
    std::size_t index = 0;
    // Children at the front of the list with z below 0 are drawn before this node, and the rest
    // after it.
    for (; index < children.size() && children[index]->getZ() < 0.0F; ++index)
        drawUnsortedChild(children[index]);
    drawSelf();
    for (; index < children.size(); ++index)
        drawUnsortedChild(children[index]);
    unlock();
}

void Node::drawSelf()
{
    // Only brings the world transform up to date; the base node draws nothing.
    if (transformDirty)
        calculateTransform();
}

void Node::animate(const std::shared_ptr<Animator>& animator)
{
    // Any running animation is stopped and dropped first, so a null animator only stops.
    stopAnimation();
    currentAnimation = animator;
    if (currentAnimation)
        currentAnimation->start(sharedNode());
}

void Node::stopAnimation()
{
    if (!currentAnimation)
        return;
    currentAnimation->stop(false);
    removeAnimation();
}

void Node::addToLayer(const std::weak_ptr<Layer>& newLayer)
{
    layer = newLayer;
    // An expired layer is stored but not passed on, so the children keep their previous layer.
    if (newLayer.expired())
        return;
    for (const auto& child : children)
        child->addToLayer(newLayer);
}

void Node::removeFromLayer()
{
    for (const auto& child : children)
        child->removeFromLayer();
    layer.reset();
}
} // namespace tessel::scene
