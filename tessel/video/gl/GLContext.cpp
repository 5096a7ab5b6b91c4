/*
 * Asks SDL whether an OpenGL context is current on this thread.
 */
#include "tessel/video/gl/GLContext.h"

#include <SDL2/SDL_video.h>

namespace tessel::video
{
bool hasCurrentGLContext()
{
    return SDL_GL_GetCurrentContext() != nullptr;
}
} // namespace tessel::video
