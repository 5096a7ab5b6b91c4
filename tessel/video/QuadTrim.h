#pragma once

#include "tessel/math/Matrix4.h"
#include "tessel/math/Size2.h"
#include "tessel/video/AlphaCoverage.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <vector>

namespace tessel::video
{
// A sprite's quad cut down to the parts of its picture that can show: up to AlphaCoverage::MAX_BANDS bands
// across the picture (rows or columns, whichever leaves less), each narrowed to the cells its picture may
// show in at the mip levels the draw samples. Bands meet at shared vertices only, so the pieces
// cover each pixel of the quad they keep exactly once; the pixels left out are those whose samples
// have no alpha and would have left the target's colour as it was.
class QuadTrim
{
public:
    static constexpr uint32_t MAX_VERTICES = AlphaCoverage::MAX_BANDS * 8;

    // Cuts a quad (vertices 0 1 2 / 1 3 2, a parallelogram with one colour and its picture's axes
    // along its sides) placed by `matrix` on a target of `targetSize` pixels. False when there is
    // nothing worth leaving out or the quad is not one it can cut: then draw the quad as it is.
    // Otherwise `vertices` and `indices` (counted from 0) hold the pieces.
    static bool cut(const VertexPCT (&quad)[4], const AlphaCoverage& coverage, const Size2& textureSize,
                    const Matrix4& matrix, const Size2& targetSize, std::vector<VertexPCT>& vertices,
                    std::vector<uint16_t>& indices);
};
} // namespace tessel::video
