/*
 * Test doubles that note what the base renderer is asked to do and then pass each call they
 * override on to it. The renderer's factory hooks hand out recording mesh buffers and shaders, so
 * each buffer it creates keeps copies of its index and vertex bytes and each shader keeps the last
 * matrix it received. drawMesh then snapshots the active texture, the shader, that matrix and
 * whether the base accepted the draw into a DrawRecord.
 */
#include "support/RecordingRenderer.h"

#include <cstring>

namespace testing_support
{
namespace
{
// With a null source the buffer is still resized, keeping the old bytes cut or zero-padded to the
// new length.
void copyBytes(std::vector<uint8_t>& target, const void* source, std::size_t size)
{
    target.resize(size);
    if (source && size > 0)
        std::memcpy(target.data(), source, size);
}
} // namespace

bool RecordingMeshBuffer::init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount,
                               bool dynamicIndices, const void* vertices, uint32_t newVertexSize,
                               uint32_t newVertexCount, bool dynamicVertices, uint32_t attributes)
{
    // Converted to size_t before multiplying so the byte count cannot wrap in 32 bits; e.g. 2-byte
    // indices times 6 give 12 bytes.
    copyBytes(indexBytes, indices, std::size_t{newIndexSize} * newIndexCount);
    copyBytes(vertexBytes, vertices, std::size_t{newVertexSize} * newVertexCount);
    return MeshBuffer::init(indices, newIndexSize, newIndexCount, dynamicIndices, vertices, newVertexSize,
                            newVertexCount, dynamicVertices, attributes);
}

bool RecordingMeshBuffer::uploadIndices(const void* indices, uint32_t newIndexCount)
{
    // Uploads to a static buffer are not recorded, while the base call still runs and decides the
    // return value.
    if (isDynamicIndexBuffer())
        copyBytes(indexBytes, indices, std::size_t{getIndexSize()} * newIndexCount);
    return MeshBuffer::uploadIndices(indices, newIndexCount);
}

bool RecordingMeshBuffer::uploadVertices(const void* vertices, uint32_t newVertexCount)
{
    if (isDynamicVertexBuffer())
    {
        copyBytes(vertexBytes, vertices, std::size_t{getVertexSize()} * newVertexCount);
        // Counts every upload to a dynamic buffer, whether or not the base accepts it.
        ++vertexUploads;
    }
    return MeshBuffer::uploadVertices(vertices, newVertexCount);
}

std::vector<uint16_t> RecordingMeshBuffer::indices16() const
{
    // Reads the bytes as 16-bit indices whatever index size init was given; a 7-byte copy yields 3
    // indices and drops the odd byte.
    std::vector<uint16_t> result(indexBytes.size() / sizeof(uint16_t));
    if (!result.empty())
        std::memcpy(result.data(), indexBytes.data(), result.size() * sizeof(uint16_t));
    return result;
}

std::vector<tessel::video::VertexPCT> RecordingMeshBuffer::verticesPCT() const
{
    // Reads the bytes as VertexPCT whatever vertex size init was given; a trailing partial vertex
    // is dropped.
    std::vector<tessel::video::VertexPCT> result(vertexBytes.size() / sizeof(tessel::video::VertexPCT));
    if (!result.empty())
        std::memcpy(static_cast<void*>(result.data()), vertexBytes.data(),
                    result.size() * sizeof(tessel::video::VertexPCT));
    return result;
}

bool RecordingShader::setVertexShaderConstant(uint32_t index, const std::vector<tessel::Matrix4>& matrices)
{
    lastIndex = index;
    // An empty list leaves lastMatrix as it was, while lastIndex still updates.
    if (!matrices.empty())
        lastMatrix = matrices.front();
    return Shader::setVertexShaderConstant(index, matrices);
}

std::shared_ptr<tessel::video::Texture> RecordingRenderer::loadTextureFromFile(const std::string& filename,
                                                                               bool dynamic, bool mipmaps)
{
    textureLoads.push_back(filename);
    return Renderer::loadTextureFromFile(filename, dynamic, mipmaps);
}

bool RecordingRenderer::drawMesh(const std::shared_ptr<tessel::video::MeshBuffer>& meshBuffer,
                                 uint32_t indexCount, tessel::video::DrawMode drawMode)
{
    DrawRecord record;
    record.meshBuffer = meshBuffer;
    record.indexCount = indexCount;
    // Texture slot 0 and the active shader are taken before the base call; the matrix is copied
    // only when that shader is a RecordingShader, otherwise the record keeps a default Matrix4.
    record.texture = getActiveTexture(0);
    record.shader = getActiveShader();
    if (const auto* shader = dynamic_cast<const RecordingShader*>(record.shader.get()))
        record.matrix = shader->lastMatrix;
    // The draw is recorded even when the base refuses it, with accepted false.
    record.accepted = Renderer::drawMesh(meshBuffer, indexCount, drawMode);
    draws.push_back(record);
    return record.accepted;
}

std::shared_ptr<tessel::video::Shader> RecordingRenderer::newShader()
{
    // Every shader and mesh buffer created through these hooks is a recording one, which the
    // static_cast in DrawRecord::mesh relies on.
    return std::make_shared<RecordingShader>();
}

std::shared_ptr<tessel::video::MeshBuffer> RecordingRenderer::newMeshBuffer()
{
    return std::make_shared<RecordingMeshBuffer>();
}
} // namespace testing_support
