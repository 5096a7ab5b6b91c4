#pragma once

#include "tessel/math/Color.h"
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
// Scenes that show what gathering draws into batches and cutting quads down change: nothing a
// player can see.
class BatchScenes
{
public:
    static constexpr int DOME_WIDTH = 150;
    static constexpr int DOME_HEIGHT = 100;

    // Draws a mesh with the texture program and the scene's texture number `texture`, placed by the
    // transform in window pixels (origin bottom-left, y up).
    using Draw = std::function<bool(const std::shared_ptr<tessel::video::MeshBuffer>&, std::size_t texture,
                                    const tessel::Matrix4&)>;
    // A quad centred on the origin, texture coordinate (0, 0) at its top-left corner; flips swap the
    // coordinates as a flipped sprite does.
    using MakeQuad = std::function<std::shared_ptr<tessel::video::MeshBuffer>(
        float width, float height, const tessel::Color& color, bool flipX, bool flipY)>;

    // Clears and draws quads of several sizes, tints, flips and turns at fractional places, in runs
    // of texture 0 (long enough to fill more than one batch) and single draws that switch between
    // textures 0 and 1; false if any draw was refused.
    static bool drawMixed(tessel::video::Renderer& renderer, const MakeQuad& makeQuad, const Draw& drawMesh);

    // A soft-edged dome on the lower part of a picture whose sides are not powers of two, nothing
    // at all above and beside it.
    static std::vector<uint8_t> domePicture();
    static std::shared_ptr<tessel::video::Texture> domeTexture(tessel::video::Renderer& renderer);
    // Clears and draws the dome (texture 0) 300 times, whole or as a sheet frame, lying straight or
    // turned a quarter as a packed frame does, tinted, mirrored, at many sizes and places, a
    // quarter of them turned; false if any draw was refused.
    static bool drawDomes(tessel::video::Renderer& renderer, const Draw& drawMesh);
    // The largest difference of a colour channel between two frames of RGBA rows, and how many
    // colour bytes differ at all (the target's alpha is not shown, so not compared).
    static int largestColourDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                                       std::size_t& differing);
};
} // namespace testing_support
