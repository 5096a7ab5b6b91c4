#pragma once

#include "tessel/math/Color.h"
#include "tessel/math/Matrix4.h"
#include "tessel/math/Size2.h"
#include "tessel/math/Vector2.h"
#include "tessel/math/Vector3.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class Texture;

// A vertex of a batch: the textured vertex as its mesh holds it, and the index of its draw's
// matrix in the batch's constant block.
struct BatchVertex
{
    Vector3 position;
    Color color;
    Vector2 texCoord;
    float matrixIndex;
};
static_assert(sizeof(BatchVertex) == 28, "BatchVertex is packed");

// Consecutive draws of small textured meshes with the same texture, gathered into one submission.
// Each draw keeps its own matrix; the batch program places every vertex by its draw's matrix with
// the arithmetic the one-draw program uses, so a batch paints exactly the pixels its draws would
// have painted one by one. The back ends submit what is gathered here.
class DrawBatch
{
public:
    // Matrices in one constant block: 16 KiB, the least every OpenGL 3.3 device offers.
    static constexpr uint32_t MAX_DRAWS = 256;
    static constexpr uint32_t MAX_VERTICES = 65535; // 16-bit indices

    // Whether a draw of this mesh may be gathered: a triangle list of a kept textured-vertex copy
    // whose indices all name kept vertices.
    static bool isGatherable(const MeshBuffer& mesh, uint32_t indexCount, DrawMode mode);

    // Whether the draw fits this batch: the same texture, and room left.
    bool fits(const Texture* texture, const MeshBuffer& mesh) const;
    // Adds a gatherable draw (indexCount 0: every index of the mesh). With trimming on, a sprite's
    // quad goes in cut down to what its picture can show on a target of `targetSize` pixels.
    void add(const Texture* texture, const MeshBuffer& mesh, uint32_t indexCount, const Matrix4& matrix,
             const Size2& targetSize);
    void clear();
    // On by default; off, every quad goes in whole.
    void setTrimming(bool enabled) { trimming = enabled; }

    bool isEmpty() const { return matrices.empty(); }
    const std::vector<BatchVertex>& getVertices() const { return vertices; }
    const std::vector<uint16_t>& getIndices() const { return indices; }
    const std::vector<Matrix4>& getMatrices() const { return matrices; }

private:
    static uint32_t countOf(const MeshBuffer& mesh, uint32_t indexCount);
    bool addTrimmed(const Texture* texture, const MeshBuffer& mesh, uint32_t count, const Matrix4& matrix,
                    const Size2& targetSize);
    void addWhole(const MeshBuffer& mesh, uint32_t count);

    const Texture* texture = nullptr;
    std::vector<BatchVertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<Matrix4> matrices;
    bool trimming = true;
    std::vector<VertexPCT> cutVertices;
    std::vector<uint16_t> cutIndices;
};
} // namespace tessel::video
