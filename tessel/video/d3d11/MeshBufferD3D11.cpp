/*
 * Creates and refills a mesh's Direct3D 11 index and vertex buffers through the device and context
 * of the engine's current D3D11 renderer. init records the mesh in the base class, checks its
 * sizes and makes both buffers. The upload methods first let the base class check and record the
 * new count. fill then rewrites the existing buffer with a discard-map, or makes a new dynamic
 * buffer when the bytes outgrow its capacity. Each buffer's size in bytes is kept next to it as
 * its capacity.
 */
#include "tessel/video/d3d11/MeshBufferD3D11.h"

#include "tessel/core/Log.h"
#include "tessel/video/VertexFormat.h"

#include <cstring>

namespace tessel::video
{
namespace
{
// Makes a buffer holding the bytes (none for an empty one, which Direct3D refuses to make: it is
// made by the first upload that brings bytes).
bool createBuffer(ComPtr<ID3D11Buffer>& buffer, uint32_t& capacity, const void* data, uint32_t bytes,
                  bool dynamic, UINT binding, const char* failureMessage)
{
    // The old buffer is dropped first, so a failure leaves no buffer and a capacity of 0.
    buffer.Reset();
    capacity = 0;
    if (bytes == 0)
        return true;
    RendererD3D11* renderer = currentRendererD3D11();
    D3D11_BUFFER_DESC description{};
    description.ByteWidth = bytes;
    description.Usage = dynamic ? D3D11_USAGE_DYNAMIC : D3D11_USAGE_DEFAULT;
    description.BindFlags = binding;
    description.CPUAccessFlags = dynamic ? D3D11_CPU_ACCESS_WRITE : 0;
    // Without data, the buffer is made with no initial contents.
    D3D11_SUBRESOURCE_DATA initial{data, 0, 0};
    if (!renderer || !renderer->getDevice() ||
        FAILED(renderer->getDevice()->CreateBuffer(&description, data ? &initial : nullptr,
                                                   buffer.GetAddressOf())))
    {
        log("%s", failureMessage);
        return false;
    }
    capacity = bytes;
    return true;
}

bool fill(ComPtr<ID3D11Buffer>& buffer, uint32_t& capacity, const void* data, uint32_t bytes, UINT binding,
          const char* failureMessage)
{
    // A larger upload replaces the buffer, and the new one is made dynamic whatever the init flag
    // was.
    if (bytes > capacity)
        return createBuffer(buffer, capacity, data, bytes, true, binding, failureMessage);
    // With nothing to copy, the current buffer keeps its contents.
    if (bytes == 0 || !data)
        return true;
    RendererD3D11* renderer = currentRendererD3D11();
    ID3D11DeviceContext* context = renderer ? renderer->getContext() : nullptr;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // The discard map hands back fresh memory, so the copy does not wait for earlier draws that
    // read the buffer.
    if (!context || FAILED(context->Map(buffer.Get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
    {
        log("Failed to lock D3D11 buffer");
        return false;
    }
    std::memcpy(mapped.pData, data, bytes);
    context->Unmap(buffer.Get(), 0);
    return true;
}
} // namespace

bool MeshBufferD3D11::init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount,
                           bool dynamicIndices, const void* vertices, uint32_t newVertexSize,
                           uint32_t newVertexCount, bool dynamicVertices, uint32_t attributes)
{
    MeshBuffer::init(indices, newIndexSize, newIndexCount, dynamicIndices, vertices, newVertexSize,
                     newVertexCount, dynamicVertices, attributes);
    if (!hasValidSizes(newIndexSize, newVertexSize, attributes))
        return false;
    // An index size of 2 selects 16-bit indices; any other size that passed the check is treated
    // as 32-bit.
    indexFormat = newIndexSize == 2 ? DXGI_FORMAT_R16_UINT : DXGI_FORMAT_R32_UINT;
    // Each buffer's byte count is size times count, so 6 indices of 2 bytes make a 12-byte buffer;
    // the vertex buffer is not made if the index buffer fails.
    return createBuffer(indexBuffer, indexBufferSize, indices, newIndexSize * newIndexCount, dynamicIndices,
                        D3D11_BIND_INDEX_BUFFER, "Failed to create D3D11 index buffer") &&
           createBuffer(vertexBuffer, vertexBufferSize, vertices, newVertexSize * newVertexCount,
                        dynamicVertices, D3D11_BIND_VERTEX_BUFFER, "Failed to create D3D11 vertex buffer");
}

bool MeshBufferD3D11::uploadIndices(const void* indices, uint32_t newIndexCount)
{
    if (!MeshBuffer::uploadIndices(indices, newIndexCount))
        return false;
    // Uses the index size recorded by init; a refused base upload leaves the device buffer
    // unchanged.
    return fill(indexBuffer, indexBufferSize, indices, newIndexCount * indexSize, D3D11_BIND_INDEX_BUFFER,
                "Failed to create D3D11 index buffer");
}

bool MeshBufferD3D11::uploadVertices(const void* vertices, uint32_t newVertexCount)
{
    if (!MeshBuffer::uploadVertices(vertices, newVertexCount))
        return false;
    return fill(vertexBuffer, vertexBufferSize, vertices, newVertexCount * vertexSize,
                D3D11_BIND_VERTEX_BUFFER, "Failed to create D3D11 vertex buffer");
}
} // namespace tessel::video
