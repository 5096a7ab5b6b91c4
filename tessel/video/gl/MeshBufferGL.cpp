/*
 * Keeps a mesh's indices and vertices in two OpenGL buffers tied to one vertex array. init drops
 * any old objects, checks the sizes and creates all three names. It then fills both buffers and
 * describes the attribute layout while the vertex array is bound, which also records the index
 * buffer in that array. Later uploads go through fill, which copies into the existing store when
 * the data fits and otherwise re-specifies the store at exactly the new size. release deletes the
 * objects only when a context is current, but always zeroes the names and sizes.
 */
#include "tessel/video/gl/MeshBufferGL.h"

#include "tessel/core/Log.h"
#include "tessel/video/VertexFormat.h"
#include "tessel/video/gl/GLContext.h"
#include "tessel/video/gl/ShaderGL.h"

#include <cstdint>

namespace tessel::video
{
namespace
{
// Only a hint used at creation; growth in fill always uses GL_DYNAMIC_DRAW.
GLenum usageFor(bool dynamic)
{
    return dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
}

// Copies into the store when the bytes fit, otherwise replaces it with one of exactly their size.
void fill(GLenum target, uint32_t& capacity, const void* data, uint32_t bytes)
{
    // capacity is the store's byte size. A 600-byte upload into an 800-byte store copies at offset
    // 0 and keeps 800, while a 1000-byte upload makes a new 1000-byte store.
    if (bytes <= capacity)
    {
        // Zero bytes leave the store as it is.
        if (bytes)
            glBufferSubData(target, 0, bytes, data);
        return;
    }
    glBufferData(target, bytes, data, GL_DYNAMIC_DRAW);
    capacity = bytes;
}
} // namespace

MeshBufferGL::~MeshBufferGL()
{
    release();
}

void MeshBufferGL::release()
{
    // The names are zeroed even without a context, so a later init starts from nothing.
    if (hasCurrentGLContext())
    {
        if (vertexArray)
            glDeleteVertexArrays(1, &vertexArray);
        if (indexBuffer)
            glDeleteBuffers(1, &indexBuffer);
        if (vertexBuffer)
            glDeleteBuffers(1, &vertexBuffer);
    }
    vertexArray = 0;
    indexBuffer = 0;
    vertexBuffer = 0;
    indexBufferSize = 0;
    vertexBufferSize = 0;
}

bool MeshBufferGL::init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount,
                        bool dynamicIndices, const void* vertices, uint32_t newVertexSize,
                        uint32_t newVertexCount, bool dynamicVertices, uint32_t attributes)
{
    // The base records the request first, whether or not the creation below succeeds.
    MeshBuffer::init(indices, newIndexSize, newIndexCount, dynamicIndices, vertices, newVertexSize,
                     newVertexCount, dynamicVertices, attributes);
    release();
    // Invalid sizes leave everything released and return false.
    if (!hasValidSizes(newIndexSize, newVertexSize, attributes))
        return false;
    // Index size 2 selects 16-bit indices; any other size that passed the check is drawn as
    // 32-bit.
    indexType = newIndexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &indexBuffer);
    glGenBuffers(1, &vertexBuffer);
    // If any name is missing, the ones that were made are released again.
    if (!vertexArray || !indexBuffer || !vertexBuffer)
    {
        log("Failed to create OpenGL vertex buffer");
        release();
        return false;
    }

    // The index buffer binding belongs to the vertex array, so it is made while the array is bound.
    glBindVertexArray(vertexArray);
    // Byte size is index size times count, for example 2 x 600 = 1200. fill later treats this as
    // the store's capacity.
    indexBufferSize = newIndexSize * newIndexCount;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indexBufferSize, indices, usageFor(dynamicIndices));
    vertexBufferSize = newVertexSize * newVertexCount;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, vertexBufferSize, vertices, usageFor(dynamicVertices));
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at that moment, so the
    // vertex buffer must be bound here.
    describeVertices();
    glBindVertexArray(0);
    // The array-buffer binding is not part of vertex array state, so it is cleared separately; the
    // element binding stays recorded in the array.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}

void MeshBufferGL::describeVertices()
{
    // Walks the attributes in a fixed order and packs only the present ones back to back. For
    // example, position plus texcoord0 puts position at 0 and texcoord0 at 12.
    struct Attribute
    {
        uint32_t bit;
        GLuint location;
        GLint components;
        GLenum type;
        GLboolean normalised;
        uint32_t bytes;
    };
    // The order of this table fixes the byte order within each vertex.
    static constexpr Attribute layout[] = {
        {VERTEX_POSITION, ShaderGL::POSITION_LOCATION, 3, GL_FLOAT, GL_FALSE, 12},
        {VERTEX_COLOR, ShaderGL::COLOR_LOCATION, 4, GL_UNSIGNED_BYTE, GL_TRUE, 4},
        {VERTEX_NORMAL, ShaderGL::NORMAL_LOCATION, 3, GL_FLOAT, GL_FALSE, 12},
        {VERTEX_TEXCOORD0, ShaderGL::TEXCOORD0_LOCATION, 2, GL_FLOAT, GL_FALSE, 8},
        {VERTEX_TEXCOORD1, ShaderGL::TEXCOORD1_LOCATION, 2, GL_FLOAT, GL_FALSE, 8},
    };
    uintptr_t offset = 0;
    for (const Attribute& attribute : layout)
    {
        if (!(vertexAttributes & attribute.bit))
            continue;
        glEnableVertexAttribArray(attribute.location);
        glVertexAttribPointer(attribute.location, attribute.components, attribute.type, attribute.normalised,
                              static_cast<GLsizei>(vertexSize), reinterpret_cast<const void*>(offset));
        offset += attribute.bytes;
    }
}

bool MeshBufferGL::uploadIndices(const void* indices, uint32_t newIndexCount)
{
    // Fails when the base refuses or when init never created the vertex array.
    if (!MeshBuffer::uploadIndices(indices, newIndexCount) || !vertexArray)
        return false;
    // The element binding lives in the vertex array, so the array is bound before the index
    // buffer.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // The byte count is count times indexSize. Any growth updates indexBufferSize, which
    // submitDraw uses to cap the number of indices drawn.
    fill(GL_ELEMENT_ARRAY_BUFFER, indexBufferSize, indices, newIndexCount * indexSize);
    glBindVertexArray(0);
    return true;
}

bool MeshBufferGL::uploadVertices(const void* vertices, uint32_t newVertexCount)
{
    if (!MeshBuffer::uploadVertices(vertices, newVertexCount) || !vertexBuffer)
        return false;
    // The array-buffer binding is global, so no vertex array is needed for this upload.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    fill(GL_ARRAY_BUFFER, vertexBufferSize, vertices, newVertexCount * vertexSize);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return true;
}
} // namespace tessel::video
