#pragma once

#include "tessel/video/Renderer.h"

namespace tessel::video
{
class RendererD3D11 : public Renderer
{
};
} // namespace tessel::video
