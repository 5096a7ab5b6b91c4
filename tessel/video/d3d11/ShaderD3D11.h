#pragma once

#include "tessel/video/Shader.h"
#include "tessel/video/d3d11/RendererD3D11.h"

#include <vector>

namespace tessel::video
{
// A vertex and pixel program pair from Direct3D bytecode, with an input layout built from the
// vertex attribute bits. Each stage's constant block lives in a CPU copy addressed by byte
// offset; a changed block reaches the device whole at the next draw, so a draw that is gathered
// into a batch costs the device nothing.
class ShaderD3D11 : public Shader
{
public:
    ShaderD3D11() = default;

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

    ID3D11PixelShader* getPixelShader() const { return pixelShader.Get(); }
    ID3D11VertexShader* getVertexShader() const { return vertexShader.Get(); }
    ID3D11Buffer* getPixelShaderConstantBuffer() const { return pixelShaderConstantBuffer.Get(); }
    ID3D11Buffer* getVertexShaderConstantBuffer() const { return vertexShaderConstantBuffer.Get(); }
    ID3D11InputLayout* getInputLayout() const { return inputLayout.Get(); }
    const std::vector<uint8_t>& getVertexShaderData() const { return vertexShaderData; }
    // Writes the blocks changed since their last upload (discarding the old contents, so no draw
    // waits); false when the device refused.
    bool uploadConstants(ID3D11DeviceContext* context);

private:
    bool createInputLayout(ID3D11Device* device, const uint8_t* vertexData, uint32_t vertexSize);
    bool setConstant(ComPtr<ID3D11Buffer>& buffer, std::vector<uint8_t>& data, bool& changed, uint32_t offset,
                     const void* values, std::size_t byteCount);

    ComPtr<ID3D11PixelShader> pixelShader;
    ComPtr<ID3D11VertexShader> vertexShader;
    ComPtr<ID3D11InputLayout> inputLayout;
    ComPtr<ID3D11Buffer> pixelShaderConstantBuffer;
    std::vector<uint8_t> pixelShaderData;
    bool pixelDataChanged = true;
    ComPtr<ID3D11Buffer> vertexShaderConstantBuffer;
    std::vector<uint8_t> vertexShaderData;
    bool vertexDataChanged = true;
};
} // namespace tessel::video
