#pragma once

#include "tessel/math/Matrix4.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class Renderer;
class Texture;
} // namespace tessel::video

namespace testing_support
{
// A scene for cutting quads down: a soft-edged dome on the lower part of a picture whose sides are
// not powers of two, nothing at all above and beside it, drawn 300 times whole or as a sheet
// frame, lying straight or turned a quarter as a packed frame does, tinted, mirrored, at many
// sizes and places, a quarter of them turned.
class DomeScene
{
public:
    static constexpr int WIDTH = 150;
    static constexpr int HEIGHT = 100;

    // Draws a mesh with the texture program and the picture, placed by the transform in window
    // pixels (origin bottom-left, y up).
    using Draw =
        std::function<bool(const std::shared_ptr<tessel::video::MeshBuffer>&, const tessel::Matrix4&)>;

    static std::vector<uint8_t> picture();
    static std::shared_ptr<tessel::video::Texture> texture(tessel::video::Renderer& renderer);
    // Clears and draws the 300 quads; false if any draw was refused.
    static bool draw(tessel::video::Renderer& renderer, const Draw& drawMesh);
    // The largest difference of a colour channel between two frames of RGBA rows, and how many
    // colour bytes differ at all (the target's alpha is not shown, so not compared).
    static int largestColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                       std::size_t& differing);
};
} // namespace testing_support
