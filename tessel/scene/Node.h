/*
 * Declares a scene node. Its world transform is the parent transform times a local transform built
 * from position, rotation, scale and flips, and each is cached behind a dirty flag and rebuilt on
 * demand. Children are held through NodeContainer and visited in z order. Parent and layer are
 * held weakly, so ownership runs only downward. A node holds at most one current animator.
 */
#pragma once

#include "tessel/math/AABB2.h"
#include "tessel/math/Matrix4.h"
#include "tessel/math/Rectangle.h"
#include "tessel/math/Vector2.h"
#include "tessel/scene/NodeContainer.h"

#include <memory>

namespace tessel::scene
{
class Animator;
class Layer;

// Everything shown in a scene: a 2D transform, a depth, an opacity, a bounding box, flags,
// at most one running animation, and the children it owns.
class Node : public NodeContainer
{
    // NodeContainer sets and resets the parent, layer and removal flag of its children directly.
    friend class NodeContainer;

public:
    Node() = default;
    ~Node() override = default;

    bool addChild(const std::shared_ptr<Node>& node) override;

    // Tree and drawing.
    virtual void visit(const Matrix4& newParentTransform, bool parentTransformDirty);
    virtual void draw();
    virtual void drawSelf();
    virtual bool hasParent() const { return !parent.expired(); }
    virtual std::shared_ptr<NodeContainer> getParent() const { return parent.lock(); }
    virtual bool removeFromParent();

    // Properties.
    virtual void setZ(float newZ) { z = newZ; }
    virtual float getZ() const { return z; }
    virtual void setLayerSorted(bool sorted) { layerSorted = sorted; }
    virtual bool isLayerSorted() const { return layerSorted; }
    virtual void setPosition(const Vector2& newPosition);
    virtual const Vector2& getPosition() const { return position; }
    virtual void setRotation(float newRotation);
    virtual float getRotation() const { return rotation; }
    virtual void setScale(const Vector2& newScale);
    virtual const Vector2& getScale() const { return scale; }
    virtual void setOpacity(float newOpacity);
    virtual float getOpacity() const { return opacity; }
    virtual void setFlipX(bool flip);
    virtual bool isFlipX() const { return flipX; }
    virtual void setFlipY(bool flip);
    virtual bool isFlipY() const { return flipY; }
    virtual void setPickable(bool isPickable) { pickable = isPickable; }
    virtual bool isPickable() const { return pickable; }
    virtual void setVisible(bool isVisible) { visible = isVisible; }
    virtual bool isVisible() const { return visible; }

    // Geometry.
    virtual const AABB2& getBoundingBox() const { return boundingBox; }
    virtual bool containsWorldPoint(const Vector2& worldPosition);
    virtual bool overlapsWorldRectangle(const Rectangle& worldRectangle);
    // Rebuilds the world transform first when it is dirty, which is why it is not const.
    virtual const Matrix4& getTransform();
    virtual void updateTransform(const Matrix4& newParentTransform);
    virtual bool isInView();

    // Animation and layer.
    virtual void animate(const std::shared_ptr<Animator>& animator);
    virtual std::shared_ptr<Animator> getAnimation() const { return currentAnimation; }
    virtual void stopAnimation();
    virtual void removeAnimation() { currentAnimation.reset(); }
    virtual void addToLayer(const std::weak_ptr<Layer>& newLayer);
    virtual void removeFromLayer();

    // Transform caches.
    virtual void calculateLocalTransform();
    virtual void calculateTransform();
    virtual void calculateInverseTransform();

    // Not const, because both conversions may rebuild cached transforms.
    Vector2 convertWorldToLocal(const Vector2& worldPosition);
    Vector2 convertLocalToWorld(const Vector2& localPosition);
    void setInputEnabled(bool enabled) { inputEnabled = enabled; }
    bool isInputEnabled() const { return inputEnabled; }
    std::shared_ptr<Layer> getLayer() const { return layer.lock(); }
    bool isTransformDirty() const { return transformDirty; }
    bool isRemovalPending() const { return remove; }

    // Works only for a node that is already owned by a shared_ptr.
    std::shared_ptr<Node> sharedNode() { return std::static_pointer_cast<Node>(shared_from_this()); }

protected:
    void markTransformDirty();
    void setBoundingBox(const AABB2& box) { boundingBox = box; }

    // Set by updateTransform; it is the identity for a layer's direct children.
    Matrix4 parentTransform = Matrix4::IDENTITY;
    Matrix4 transform = Matrix4::IDENTITY;
    // The dirty flags start true, so the first read builds every cache.
    bool transformDirty = true;
    Matrix4 inverseTransform = Matrix4::IDENTITY;
    bool inverseTransformDirty = true;
    Matrix4 localTransform = Matrix4::IDENTITY;
    bool localTransformDirty = true;
    // Set when the world transform is rebuilt, and cleared after a visit has handed that transform
    // to the children.
    bool updateChildrenTransform = true;

    Vector2 position;
    float rotation = 0.0F;
    Vector2 scale{1.0F, 1.0F};
    float opacity = 1.0F;
    // setZ only stores the value; siblings are re-sorted by z on the next visit.
    float z = 0.0F;
    // When false, a node whose parent is not its layer is left out of the layer's queue, and its
    // parent's draw draws it instead.
    bool layerSorted = true;
    // A local-space box used for picking, overlap and view tests; an empty box counts as always in
    // view.
    AABB2 boundingBox;
    bool flipX = false;
    bool flipY = false;
    bool pickable = true;
    bool visible = true;
    bool inputEnabled = false;

    // Weak, so a child keeps neither its parent nor its layer alive, and a destroyed parent reads
    // as none.
    std::weak_ptr<NodeContainer> parent;
    std::weak_ptr<Layer> layer;
    std::shared_ptr<Animator> currentAnimation;
    // Set while a removal waits on a locked container; visits skip nodes with this flag.
    bool remove = false;

private:
    bool passesQueueTest(const std::shared_ptr<Layer>& lockedLayer);
    void queueIfPasses(const std::shared_ptr<Layer>& lockedLayer);
    void sortChildrenByZ();
    void drawUnsortedChild(const std::shared_ptr<Node>& child);
};
} // namespace tessel::scene
