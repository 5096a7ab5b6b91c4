#pragma once

#include "tessel/math/Matrix4.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{
// Keeps the bytes a drawable hands to its mesh buffer, as a device buffer would hold them:
// uploads to a static buffer are refused and change nothing.
class RecordingMeshBuffer : public tessel::video::MeshBuffer
{
public:
    bool init(const void* indices, uint32_t newIndexSize, uint32_t newIndexCount, bool dynamicIndices,
              const void* vertices, uint32_t newVertexSize, uint32_t newVertexCount, bool dynamicVertices,
              uint32_t attributes) override;
    bool uploadIndices(const void* indices, uint32_t newIndexCount) override;
    bool uploadVertices(const void* vertices, uint32_t newVertexCount) override;

    std::vector<uint16_t> indices16() const;
    std::vector<tessel::video::VertexPCT> verticesPCT() const;
    uint32_t getVertexUploads() const { return vertexUploads; }

private:
    std::vector<uint8_t> indexBytes;
    std::vector<uint8_t> vertexBytes;
    uint32_t vertexUploads = 0;
};

// Remembers the last matrix handed to the vertex program.
class RecordingShader : public tessel::video::Shader
{
public:
    using tessel::video::Shader::setVertexShaderConstant;
    bool setVertexShaderConstant(uint32_t index, const std::vector<tessel::Matrix4>& matrices) override;

    uint32_t lastIndex = 0;
    tessel::Matrix4 lastMatrix;
};

struct DrawRecord
{
    std::shared_ptr<tessel::video::MeshBuffer> meshBuffer;
    uint32_t indexCount = 0;
    std::shared_ptr<tessel::video::Texture> texture;
    std::shared_ptr<tessel::video::Shader> shader;
    tessel::Matrix4 matrix;
    bool accepted = false;

    const RecordingMeshBuffer& mesh() const { return static_cast<const RecordingMeshBuffer&>(*meshBuffer); }
};

// The base renderer, plus a record of every draw and texture load it was asked for.
class RecordingRenderer : public tessel::video::Renderer
{
public:
    std::shared_ptr<tessel::video::Texture> loadTextureFromFile(const std::string& filename, bool dynamic,
                                                                bool mipmaps) override;
    bool drawMesh(const std::shared_ptr<tessel::video::MeshBuffer>& meshBuffer, uint32_t indexCount,
                  tessel::video::DrawMode drawMode) override;

    std::vector<DrawRecord> draws;
    std::vector<std::string> textureLoads;

protected:
    std::shared_ptr<tessel::video::Shader> newShader() override;
    std::shared_ptr<tessel::video::MeshBuffer> newMeshBuffer() override;
};
} // namespace testing_support
