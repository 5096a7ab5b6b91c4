/*
 * Compiles and links a GLSL program from in-memory vertex and pixel source, and binds its
 * attribute locations, uniform blocks and samplers to fixed slots. Each stage's constants are kept
 * as a CPU byte block. The setters write into those blocks by byte offset and mark them changed.
 * streamConstants later copies the changed or outdated blocks into the renderer's stream and
 * records where each one landed in a slot. initFromMemory must succeed before any setter takes
 * effect, since setConstant refuses while no program exists; calling it again replaces the old
 * program and resets both blocks to 64 zero bytes.
 */
#include "tessel/video/gl/ShaderGL.h"

#include "tessel/core/Log.h"
#include "tessel/video/gl/GLContext.h"

#include <cstring>
#include <string>

namespace tessel::video
{
namespace
{
constexpr std::size_t INITIAL_CONSTANT_BYTES = 64; // one 4x4 float matrix

// Fetches a shader's or program's log. A reported length of zero still gets a one-byte buffer,
// which yields an empty string. Returning through c_str() drops the terminator that GL writes into
// the buffer.
std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.c_str();
}

// Returns the compiled shader, or 0 after logging the message and the compiler's log. A failed
// shader is deleted here, so callers only ever own successful ones.
GLuint compileStage(GLenum stage, const uint8_t* source, uint32_t size, const char* failureMessage)
{
    const GLuint shader = glCreateShader(stage);
    const auto* text = reinterpret_cast<const GLchar*>(source);
    const auto length = static_cast<GLint>(size);
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    log("%s", failureMessage);
    log("%s", infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

// GL_INVALID_INDEX means the program has no active block of that name, as when a stage declares no
// constants. Binding that index would raise a GL error, so it is skipped.
void bindBlock(GLuint program, const char* name, GLuint binding)
{
    const GLuint index = glGetUniformBlockIndex(program, name);
    if (index != GL_INVALID_INDEX)
        glUniformBlockBinding(program, index, binding);
}
} // namespace

ShaderGL::~ShaderGL()
{
    release();
}

// Without a current context the handle cannot be deleted and is only dropped. The id is zeroed
// either way, and that zero is what setConstant checks.
void ShaderGL::release()
{
    if (programId && hasCurrentGLContext())
        glDeleteProgram(programId);
    programId = 0;
}

bool ShaderGL::initFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize, const uint8_t* vertexData,
                              uint32_t vertexSize, uint32_t attributes)
{
    // The base records the sources first. release then drops any earlier program, so a failed
    // re-init leaves no program behind.
    Shader::initFromMemory(fragmentData, fragmentSize, vertexData, vertexSize, attributes);
    release();
    if (!fragmentData || !vertexData)
    {
        log("Failed to create an OpenGL pixel shader");
        return false;
    }

    const GLuint pixelShader = compileStage(GL_FRAGMENT_SHADER, fragmentData, fragmentSize,
                                            "Failed to create an OpenGL pixel shader");
    if (!pixelShader)
        return false;
    const GLuint vertexShader =
        compileStage(GL_VERTEX_SHADER, vertexData, vertexSize, "Failed to create an OpenGL vertex shader");
    if (!vertexShader)
    {
        glDeleteShader(pixelShader);
        return false;
    }

    programId = glCreateProgram();
    glAttachShader(programId, vertexShader);
    glAttachShader(programId, pixelShader);
    // Fixed locations let a mesh's vertex layout serve every program that reads its attributes.
    glBindAttribLocation(programId, POSITION_LOCATION, "Position");
    glBindAttribLocation(programId, COLOR_LOCATION, "Color");
    glBindAttribLocation(programId, NORMAL_LOCATION, "Normal");
    glBindAttribLocation(programId, TEXCOORD0_LOCATION, "TexCoord0");
    glBindAttribLocation(programId, TEXCOORD1_LOCATION, "TexCoord1");
    glBindAttribLocation(programId, MATRIX_INDEX_LOCATION, "MatrixIndex");
    glLinkProgram(programId);
    // Deleting attached shaders only flags them; they are freed together with the program, so the
    // object keeps just the program id.
    glDeleteShader(vertexShader);
    glDeleteShader(pixelShader);

    GLint linked = GL_FALSE;
    glGetProgramiv(programId, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        log("Failed to link OpenGL shader program");
        log("%s", infoLog(programId, true).c_str());
        release();
        return false;
    }

    bindBlock(programId, "Constants", VERTEX_CONSTANTS_BINDING);
    bindBlock(programId, "PixelConstants", PIXEL_CONSTANTS_BINDING);
    // glUniform1i acts on the program in use, so this one is made current briefly. The previously
    // current program is then restored, so the renderer's idea of the bound program stays true.
    GLint previousProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &previousProgram);
    glUseProgram(programId);
    // Texture0 samples texture unit 0 and Texture1 unit 1. A location of -1 means the program has
    // no such sampler.
    if (const GLint sampler0 = glGetUniformLocation(programId, "Texture0"); sampler0 >= 0)
        glUniform1i(sampler0, 0);
    if (const GLint sampler1 = glGetUniformLocation(programId, "Texture1"); sampler1 >= 0)
        glUniform1i(sampler1, 1);
    glUseProgram(static_cast<GLuint>(previousProgram));

    // Fresh blocks start as 64 zero bytes and are marked changed, so the first draw writes them
    // even if nothing was set.
    pixelShaderData.assign(INITIAL_CONSTANT_BYTES, 0);
    vertexShaderData.assign(INITIAL_CONSTANT_BYTES, 0);
    pixelDataChanged = vertexDataChanged = true;
    return true;
}

bool ShaderGL::setConstant(std::vector<uint8_t>& data, bool& changed, uint32_t offset, const void* values,
                           std::size_t byteCount)
{
    if (!programId)
        return false;
    // Offsets are in bytes. Writing 28 bytes at offset 100 into a 64-byte block gives end 128, so
    // the block grows to 128 bytes and bytes 64 to 99 stay zero.
    const std::size_t end = static_cast<std::size_t>(offset) + byteCount;
    if (end > data.size())
        data.resize(end, 0); // grows, keeping the bytes already set
    // An empty vector gives zero bytes and possibly a null pointer, so the copy is skipped, yet
    // the block still counts as changed.
    if (byteCount)
        std::memcpy(data.data() + offset, values, byteCount);
    changed = true;
    return true;
}

bool ShaderGL::streamConstants(ConstantStreamGL& stream)
{
    // A block is stale when it changed, or when its slot points at a store other than the stream's
    // current one.
    const auto stale = [&stream](bool changed, const ConstantSlot& slot)
    { return changed || slot.store != stream.getStore(); };
    if (!stale(vertexDataChanged, vertexSlot) && !stale(pixelDataChanged, pixelSlot))
        return true;
    // Both blocks of one draw must sit in the same store: a new store makes both stale.
    stream.reserve(stream.footprint(vertexShaderData.size()) + stream.footprint(pixelShaderData.size()));
    // Staleness is tested again after reserve, because reserving may move the stream to a new
    // store. A block that was current a moment before then becomes stale too.
    bool written = true;
    if (stale(vertexDataChanged, vertexSlot))
        written = stream.write(vertexShaderData.data(), vertexShaderData.size(), vertexSlot) && written;
    if (stale(pixelDataChanged, pixelSlot))
        written = stream.write(pixelShaderData.data(), pixelShaderData.size(), pixelSlot) && written;
    vertexDataChanged = pixelDataChanged = false;
    return written;
}

// Constants are addressed by byte offset here, not by name, so name lookups always log and answer
// 0.
uint32_t ShaderGL::getPixelShaderConstantId(const std::string& /*name*/)
{
    log("getPixelShaderConstantId not available for OpenGL");
    return 0;
}

uint32_t ShaderGL::getVertexShaderConstantId(const std::string& /*name*/)
{
    log("getVertexShaderConstantId not available for OpenGL");
    return 0;
}

bool ShaderGL::setPixelShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices)
{
    return setConstant(pixelShaderData, pixelDataChanged, index, matrices.data(),
                       matrices.size() * sizeof(Matrix4));
}

bool ShaderGL::setPixelShaderConstant(uint32_t index, const std::vector<Vector4>& vectors)
{
    return setConstant(pixelShaderData, pixelDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector4));
}

bool ShaderGL::setPixelShaderConstant(uint32_t index, const std::vector<Vector3>& vectors)
{
    return setConstant(pixelShaderData, pixelDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector3));
}

bool ShaderGL::setVertexShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices)
{
    return setConstant(vertexShaderData, vertexDataChanged, index, matrices.data(),
                       matrices.size() * sizeof(Matrix4));
}

bool ShaderGL::setVertexShaderConstant(uint32_t index, const std::vector<Vector4>& vectors)
{
    return setConstant(vertexShaderData, vertexDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector4));
}

bool ShaderGL::setVertexShaderConstant(uint32_t index, const std::vector<Vector3>& vectors)
{
    return setConstant(vertexShaderData, vertexDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector3));
}
} // namespace tessel::video
