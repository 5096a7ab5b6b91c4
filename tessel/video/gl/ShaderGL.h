#pragma once

#include "tessel/video/Shader.h"
#include "tessel/video/gl/ConstantStreamGL.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

namespace tessel::video
{
// A linked GLSL program. The vertex stage's uniform block "Constants" and the pixel stage's
// "PixelConstants" are fed from CPU copies addressed by byte offset, as constant blocks are on
// every back end: a set beyond the end grows the block and keeps the bytes before it. The copies
// reach the device at the next draw, through the renderer's constant stream.
class ShaderGL : public Shader
{
public:
    // Uniform-buffer binding points of the two stages' blocks.
    static constexpr GLuint VERTEX_CONSTANTS_BINDING = 0;
    static constexpr GLuint PIXEL_CONSTANTS_BINDING = 1;
    // Attribute locations bound before linking, one per vertex attribute bit.
    static constexpr GLuint POSITION_LOCATION = 0;
    static constexpr GLuint COLOR_LOCATION = 1;
    static constexpr GLuint NORMAL_LOCATION = 2;
    static constexpr GLuint TEXCOORD0_LOCATION = 3;
    static constexpr GLuint TEXCOORD1_LOCATION = 4;
    static constexpr GLuint MATRIX_INDEX_LOCATION = 5; // the batch program's per-vertex matrix

    ShaderGL() = default;
    ~ShaderGL() override;

    bool initFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize, const uint8_t* vertexData,
                        uint32_t vertexSize, uint32_t attributes) override;

    uint32_t getPixelShaderConstantId(const std::string& name) override;
    bool setPixelShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices) override;
    bool setPixelShaderConstant(uint32_t index, const std::vector<Vector4>& vectors) override;
    bool setPixelShaderConstant(uint32_t index, const std::vector<Vector3>& vectors) override;
    uint32_t getVertexShaderConstantId(const std::string& name) override;
    bool setVertexShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices) override;
    bool setVertexShaderConstant(uint32_t index, const std::vector<Vector4>& vectors) override;
    bool setVertexShaderConstant(uint32_t index, const std::vector<Vector3>& vectors) override;

    GLuint getProgramId() const { return programId; }
    // Writes the blocks changed since their last write (or written into an older store) into the
    // stream; false when the device refused.
    bool streamConstants(ConstantStreamGL& stream);
    const ConstantSlot& getVertexSlot() const { return vertexSlot; }
    const ConstantSlot& getPixelSlot() const { return pixelSlot; }
    const std::vector<uint8_t>& getPixelShaderData() const { return pixelShaderData; }
    const std::vector<uint8_t>& getVertexShaderData() const { return vertexShaderData; }

private:
    bool setConstant(std::vector<uint8_t>& data, bool& changed, uint32_t offset, const void* values,
                     std::size_t byteCount);
    void release();

    GLuint programId = 0;
    std::vector<uint8_t> pixelShaderData;
    bool pixelDataChanged = true;
    ConstantSlot pixelSlot;
    std::vector<uint8_t> vertexShaderData;
    bool vertexDataChanged = true;
    ConstantSlot vertexSlot;
};
} // namespace tessel::video
