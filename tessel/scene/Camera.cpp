/*
 * Builds the orthographic projection from the renderer size, design size and scale mode, and the
 * view from position, rotation and zoom. updateProjection and calculateTransform mark the cached
 * view-projection stale; getViewProjection rebuilds it when needed.
 */
#include "tessel/scene/Camera.h"

#include "tessel/core/Assert.h"
#include "tessel/engine/Engine.h"
#include "tessel/video/Renderer.h"

#include <algorithm>

namespace tessel::scene
{
namespace
{
Size2 rendererSize()
{
    const auto& renderer = theEngine().getRenderer();
    // Zero with no renderer, so updateProjection then does nothing.
    return renderer ? renderer->getSize() : Size2();
}
} // namespace

void Camera::updateProjection()
{
    const Size2 size = rendererSize();
    if (size.width == 0.0F || size.height == 0.0F)
        return; // a minimised window keeps the last projection

    // No design size: content is the renderer size at one world unit per pixel.
    if (designSize.width == 0.0F || designSize.height == 0.0F)
    {
        contentSize = size;
        contentScale = Vector2(1.0F, 1.0F);
    }
    else
    {
        contentSize = designSize;
        contentScale = Vector2(size.width / designSize.width, size.height / designSize.height);
        // e.g. design 800x600 on 1600x900 gives scale (2, 1.5); NO_BORDER uses 2 and shows
        // 800x450, SHOW_ALL uses 1.5 and shows about 1067x600, EXACT_FIT shows exactly 800x600.
        switch (scaleMode)
        {
        case ScaleMode::EXACT_FIT:
            break;
        case ScaleMode::NO_SCALE:
            contentScale = Vector2(1.0F, 1.0F);
            break;
        case ScaleMode::NO_BORDER:
        {
            const float larger = std::max(contentScale.x, contentScale.y);
            contentScale = Vector2(larger, larger);
            break;
        }
        case ScaleMode::SHOW_ALL:
        {
            const float smaller = std::min(contentScale.x, contentScale.y);
            contentScale = Vector2(smaller, smaller);
            break;
        }
        }
    }

    const float halfWidth = size.width / contentScale.x * 0.5F;
    const float halfHeight = size.height / contentScale.y * 0.5F;
    projection =
        Matrix4::createOrthographicOffCenter(-halfWidth, halfWidth, -halfHeight, halfHeight, -1.0F, 1.0F);
    // Copied first because invert leaves its destination untouched on failure.
    inverseProjection = projection;
    projection.invert(inverseProjection);
    viewProjectionDirty = true;
}

void Camera::setScaleMode(ScaleMode mode)
{
    scaleMode = mode;
    updateProjection();
}

void Camera::setDesignSize(const Size2& size)
{
    designSize = size;
    updateProjection();
}

void Camera::setZoom(float newZoom)
{
    zoom = newZoom;
    markTransformDirty();
}

void Camera::calculateLocalTransform()
{
    const Matrix4 translation = Matrix4::createTranslation(-position.x, -position.y, 0.0F);
    const Matrix4 rotationMatrix = Matrix4::createRotation(Vector3(0.0F, 0.0F, -1.0F), -rotation);
    const Matrix4 scaleMatrix = Matrix4::createScale(zoom, zoom, zoom);
    // Applied right to left: move by minus position, rotate, then scale by zoom.
    localTransform = scaleMatrix * rotationMatrix * translation;
    localTransformDirty = false;
}

void Camera::calculateTransform()
{
    Node::calculateTransform();
    // Whoever brought the view up to date, the cached product is stale now.
    viewProjectionDirty = true;
}

const Matrix4& Camera::getViewProjection()
{
    if (viewProjectionDirty || transformDirty)
    {
        viewProjection = projection * getTransform();
        viewProjectionDirty = false;
    }
    return viewProjection;
}

Vector2 Camera::convertScreenToWorld(const Vector2& screenPosition)
{
    // Rebuilt on every call, bypassing the cache.
    const Matrix4 product = projection * getTransform();
    Matrix4 inverse = product;
    product.invert(inverse);
    const Vector4 world = inverse.transformPoint(Vector3(screenPosition.x, screenPosition.y, 0.0F));
    return {world.x, world.y};
}

Vector2 Camera::convertWorldToScreen(const Vector3& worldPosition)
{
    // A camera outside any layer converts everything to (0, 0).
    if (!getLayer())
        return {};
    const Vector4 clipPos = getViewProjection().transformPoint(worldPosition);
    TESSEL_ASSERT(clipPos.w != 0.0f);
    const Size2 size = rendererSize();
    // Clip -1..1 maps to 0..renderer size; e.g. x 0 on an 800-wide renderer gives 400.
    return {(clipPos.x / clipPos.w + 1.0F) * 0.5F * size.width,
            (clipPos.y / clipPos.w + 1.0F) * 0.5F * size.height};
}
} // namespace tessel::scene
