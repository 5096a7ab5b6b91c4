/*
 * A Node whose transform is its view; it keeps the projection and its inverse together and caches
 * their product with the view behind a dirty flag.
 */
#pragma once

#include "tessel/math/Size2.h"
#include "tessel/scene/Node.h"
#include "tessel/scene/ScaleMode.h"

namespace tessel::scene
{
// Turns a virtual design size into an orthographic projection for the renderer's size, and
// converts between normalised window coordinates and world coordinates.
class Camera : public Node
{
public:
    void calculateLocalTransform() override;
    void calculateTransform() override;

    virtual void updateProjection();
    virtual void setScaleMode(ScaleMode mode);
    virtual ScaleMode getScaleMode() const { return scaleMode; }
    virtual void setDesignSize(const Size2& size);
    virtual const Size2& getContentSize() const { return contentSize; }
    virtual const Vector2& getContentScale() const { return contentScale; }

    void setZoom(float newZoom);
    float getZoom() const { return zoom; }
    const Matrix4& getProjection() const { return projection; }
    const Matrix4& getViewProjection();
    Vector2 convertScreenToWorld(const Vector2& screenPosition);
    Vector2 convertWorldToScreen(const Vector3& worldPosition);

private:
    float zoom = 1.0F;
    // Identity until updateProjection first sees a renderer of non-zero size.
    Matrix4 projection = Matrix4::IDENTITY;
    Matrix4 inverseProjection = Matrix4::IDENTITY;
    // Zero on either axis means no design size.
    Size2 designSize;
    ScaleMode scaleMode = ScaleMode::EXACT_FIT;
    Size2 contentSize;
    // (0, 0) until the first updateProjection that finds a renderer size.
    Vector2 contentScale;
    // Set by updateProjection and calculateTransform, cleared by getViewProjection.
    bool viewProjectionDirty = false;
    Matrix4 viewProjection = Matrix4::IDENTITY;
};
} // namespace tessel::scene
