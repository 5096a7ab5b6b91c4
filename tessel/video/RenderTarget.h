/*
 * Declares a render target that cannot be copied and that derived classes extend. Its init stores
 * a size and a flag, and the texture pointer stays empty unless a derived class sets it.
 */
#pragma once

#include "tessel/math/Size2.h"

#include <memory>

namespace tessel::video
{
class Texture;

// An off-screen colour target; the depth-buffer flag is recorded only.
class RenderTarget
{
public:
    RenderTarget() = default;
    virtual ~RenderTarget() = default;
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    virtual bool init(const Size2& newSize, bool withDepthBuffer);

    const Size2& getSize() const { return size; }
    bool hasDepthBuffer() const { return depthBuffer; }
    const std::shared_ptr<Texture>& getTexture() const { return texture; }

protected:
    Size2 size;
    bool depthBuffer = false;
    // Shared, so a caller of getTexture can keep the texture alive after the target is gone.
    std::shared_ptr<Texture> texture;
};
} // namespace tessel::video
