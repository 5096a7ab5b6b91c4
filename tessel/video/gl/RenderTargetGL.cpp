/*
 * Builds a framebuffer whose only colour attachment is level 0 of a fresh TextureGL made without
 * mipmaps. withDepthBuffer goes only to the base, and no depth attachment is made here. init
 * restores the draw framebuffer that was bound before. If the framebuffer is incomplete it is
 * dropped, but the texture is kept.
 */
#include "tessel/video/gl/RenderTargetGL.h"

#include "tessel/core/Log.h"
#include "tessel/video/gl/GLContext.h"
#include "tessel/video/gl/TextureGL.h"

namespace tessel::video
{
RenderTargetGL::~RenderTargetGL()
{
    release();
}

void RenderTargetGL::release()
{
    if (framebuffer && hasCurrentGLContext())
        glDeleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

bool RenderTargetGL::init(const Size2& newSize, bool withDepthBuffer)
{
    RenderTarget::init(newSize, withDepthBuffer);
    release();
    // The old texture is dropped first, so a failed texture init leaves none.
    texture.reset();

    auto colour = std::make_shared<TextureGL>();
    if (!colour->init(newSize, false, false))
        return false;
    texture = colour;

    GLint previous = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour->getTextureId(), 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete)
    {
        log("Failed to create OpenGL framebuffer");
        release();
    }
    return complete;
}
} // namespace tessel::video
