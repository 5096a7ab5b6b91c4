#pragma once

#include "tessel/video/MeshBuffer.h"

#include <epoxy/gl.h>

namespace tessel::video
{
// Index and vertex buffers with a vertex array that describes the vertices by their attribute
// set. Dynamic buffers keep their capacity: an upload that fits is copied in, a larger one
// makes a new store of exactly its size.
class MeshBufferGL : public MeshBuffer
{
public:
    MeshBufferGL() = default;
    ~MeshBufferGL() override;

    bool init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount, bool dynamicIndices,
              const void* vertices, uint32_t newVertexSize, uint32_t newVertexCount, bool dynamicVertices,
              uint32_t attributes) override;
    bool uploadIndices(const void* indices, uint32_t newIndexCount) override;
    bool uploadVertices(const void* vertices, uint32_t newVertexCount) override;

    GLuint getVertexArray() const { return vertexArray; }
    GLenum getIndexType() const { return indexType; }
    uint32_t getIndexBufferSize() const { return indexBufferSize; }
    uint32_t getVertexBufferSize() const { return vertexBufferSize; }

private:
    void describeVertices();
    void release();

    GLuint vertexArray = 0;
    GLuint indexBuffer = 0;
    uint32_t indexBufferSize = 0;
    GLuint vertexBuffer = 0;
    uint32_t vertexBufferSize = 0;
    GLenum indexType = GL_UNSIGNED_SHORT;
};
} // namespace tessel::video
