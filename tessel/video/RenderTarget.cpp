/*
 * Records the target's size and depth-buffer flag; init here cannot fail.
 */
#include "tessel/video/RenderTarget.h"

namespace tessel::video
{
bool RenderTarget::init(const Size2& newSize, bool withDepthBuffer)
{
    size = newSize;
    depthBuffer = withDepthBuffer;
    return true;
}
} // namespace tessel::video
