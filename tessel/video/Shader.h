/*
 * Declares the shader program interface. A renderer's back end derives from Shader and overrides
 * the loading and constant methods, while the base records the two source file names and the
 * vertex attribute bits that callers read back. initFromFiles reads both files and forwards to
 * initFromMemory, so a back end that overrides only the memory form serves both. Constants are set
 * in two steps: a get...ConstantId method turns a name into an index, and that index goes to the
 * matching set...Constant overload.
 */
#pragma once

#include "tessel/math/Matrix4.h"
#include "tessel/math/Vector3.h"
#include "tessel/math/Vector4.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::video
{
// A linked vertex and pixel program pair. Constant indices are positions in the program's
// constant block; the base class accepts everything and does nothing.
class Shader
{
public:
    Shader() = default;
    virtual ~Shader() = default;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    virtual bool initFromFiles(const std::string& fragmentFile, const std::string& vertexFile,
                               uint32_t attributes);
    virtual bool initFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize, const uint8_t* vertexData,
                                uint32_t vertexSize, uint32_t attributes);

    virtual uint32_t getPixelShaderConstantId(const std::string& name);
    virtual bool setPixelShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices);
    virtual bool setPixelShaderConstant(uint32_t index, const std::vector<Vector4>& vectors);
    virtual bool setPixelShaderConstant(uint32_t index, const std::vector<Vector3>& vectors);
    virtual uint32_t getVertexShaderConstantId(const std::string& name);
    virtual bool setVertexShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices);
    virtual bool setVertexShaderConstant(uint32_t index, const std::vector<Vector4>& vectors);
    virtual bool setVertexShaderConstant(uint32_t index, const std::vector<Vector3>& vectors);

    const std::string& getFragmentShaderFilename() const { return fragmentShaderFilename; }
    const std::string& getVertexShaderFilename() const { return vertexShaderFilename; }
    uint32_t getVertexAttributes() const { return vertexAttributes; }

protected:
    std::string fragmentShaderFilename;
    std::string vertexShaderFilename;
    // A set of VERTEX_* bits, 0 until an init call records one.
    uint32_t vertexAttributes = 0;
};
} // namespace tessel::video
