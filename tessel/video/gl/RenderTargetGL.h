#pragma once

#include "tessel/video/RenderTarget.h"

#include <epoxy/gl.h>

namespace tessel::video
{
// A framebuffer drawing into its own texture (level 0; the texture has no mip chain, so what is
// drawn is what a later draw samples).
class RenderTargetGL : public RenderTarget
{
public:
    RenderTargetGL() = default;
    ~RenderTargetGL() override;

    bool init(const Size2& newSize, bool withDepthBuffer) override;

    GLuint getFramebuffer() const { return framebuffer; }

private:
    void release();

    GLuint framebuffer = 0;
};
} // namespace tessel::video
