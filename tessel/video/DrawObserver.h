#pragma once

#include "tessel/math/Matrix4.h"

#include <cstdint>

namespace tessel::video
{
class MeshBuffer;
class Shader;
class Texture;

// Told of every draw a drawable hands the renderer, after the renderer has accepted it: the
// texture and program bound, the matrix that placed the mesh, and the mesh as it was drawn.
// The harness records runs' draw lists through one.
class DrawObserver
{
public:
    virtual ~DrawObserver() = default;

    // indexCount 0: every index of the mesh.
    virtual void observeDraw(const Texture& texture, const Shader& shader, const Matrix4& matrix,
                             const MeshBuffer& mesh, uint32_t indexCount) = 0;
};
} // namespace tessel::video
