#pragma once

#include "tessel/video/MeshBuffer.h"
#include "tessel/video/d3d11/RendererD3D11.h"

namespace tessel::video
{
// Index and vertex buffers on the Direct3D 11 device. Dynamic buffers keep their capacity: an
// upload that fits is one discard-map and copy; only a larger one makes a new buffer.
class MeshBufferD3D11 : public MeshBuffer
{
public:
    MeshBufferD3D11() = default;

    bool init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount, bool dynamicIndices,
              const void* vertices, uint32_t newVertexSize, uint32_t newVertexCount, bool dynamicVertices,
              uint32_t attributes) override;
    bool uploadIndices(const void* indices, uint32_t newIndexCount) override;
    bool uploadVertices(const void* vertices, uint32_t newVertexCount) override;

    ID3D11Buffer* getIndexBuffer() const { return indexBuffer.Get(); }
    ID3D11Buffer* getVertexBuffer() const { return vertexBuffer.Get(); }
    uint32_t getIndexBufferSize() const { return indexBufferSize; }
    uint32_t getVertexBufferSize() const { return vertexBufferSize; }
    DXGI_FORMAT getIndexFormat() const { return indexFormat; }

private:
    ComPtr<ID3D11Buffer> indexBuffer;
    uint32_t indexBufferSize = 0;
    ComPtr<ID3D11Buffer> vertexBuffer;
    uint32_t vertexBufferSize = 0;
    DXGI_FORMAT indexFormat = DXGI_FORMAT_R16_UINT;
};
} // namespace tessel::video
