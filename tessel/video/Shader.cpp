/*
 * Loads a shader pair's source bytes through the engine's file system and hands them to
 * initFromMemory, which back ends override to build their device programs. The base versions here
 * record the two file names and the vertex attribute set, map every constant name to index 0 and
 * report success for every constant write. A renderer without real programs can therefore make the
 * same calls as one with them.
 */
#include "tessel/video/Shader.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

namespace tessel::video
{
namespace
{
// Copies the data file's text into a byte vector; returns false, leaving bytes untouched, when the
// file cannot be read.
bool readShaderFile(const std::string& name, std::vector<uint8_t>& bytes)
{
    std::string contents;
    if (!readDataFile(theEngine().getFileSystem().get(), name, contents))
        return false;
    bytes.assign(contents.begin(), contents.end());
    return true;
}
} // namespace

bool Shader::initFromFiles(const std::string& fragmentFile, const std::string& vertexFile,
                           uint32_t attributes)
{
    // The names are recorded before either read, so they stay set even when a read fails.
    fragmentShaderFilename = fragmentFile;
    vertexShaderFilename = vertexFile;

    std::vector<uint8_t> fragmentBytes;
    // The fragment file is read first; if it fails, the vertex file is never opened.
    if (!readShaderFile(fragmentFile, fragmentBytes))
    {
        log("Failed to open fragment shader file %s", fragmentFile.c_str());
        return false;
    }
    std::vector<uint8_t> vertexBytes;
    if (!readShaderFile(vertexFile, vertexBytes))
    {
        log("Failed to open vertex shader file %s", vertexFile.c_str());
        return false;
    }
    // Both sizes are narrowed to 32 bits for the memory interface.
    return initFromMemory(fragmentBytes.data(), static_cast<uint32_t>(fragmentBytes.size()),
                          vertexBytes.data(), static_cast<uint32_t>(vertexBytes.size()), attributes);
}

bool Shader::initFromMemory(const uint8_t* /*fragmentData*/, uint32_t /*fragmentSize*/,
                            const uint8_t* /*vertexData*/, uint32_t /*vertexSize*/, uint32_t attributes)
{
    // The base keeps only the attribute set and does not look at the bytes.
    vertexAttributes = attributes;
    return true;
}

// Every name maps to index 0 here.
uint32_t Shader::getPixelShaderConstantId(const std::string& /*name*/)
{
    return 0;
}

bool Shader::setPixelShaderConstant(uint32_t /*index*/, const std::vector<Matrix4>& /*matrices*/)
{
    return true;
}

bool Shader::setPixelShaderConstant(uint32_t /*index*/, const std::vector<Vector4>& /*vectors*/)
{
    return true;
}

bool Shader::setPixelShaderConstant(uint32_t /*index*/, const std::vector<Vector3>& /*vectors*/)
{
    return true;
}

uint32_t Shader::getVertexShaderConstantId(const std::string& /*name*/)
{
    return 0;
}

bool Shader::setVertexShaderConstant(uint32_t /*index*/, const std::vector<Matrix4>& /*matrices*/)
{
    return true;
}

bool Shader::setVertexShaderConstant(uint32_t /*index*/, const std::vector<Vector4>& /*vectors*/)
{
    return true;
}

bool Shader::setVertexShaderConstant(uint32_t /*index*/, const std::vector<Vector3>& /*vectors*/)
{
    return true;
}
} // namespace tessel::video
