/*
 * Builds a Direct3D 11 pixel and vertex shader pair from bytecode and keeps each stage's constants
 * in a CPU byte array mirrored by a dynamic constant buffer. initFromMemory needs the current
 * renderer's device: it creates the pixel shader, the vertex shader, an input layout from the
 * attribute bits and two 64-byte constant buffers, in that order, returning false at the first
 * failure. The setters copy values into a stage's array at a byte offset, growing the array and
 * buffer when a write runs past the end, and mark that stage changed. uploadConstants then writes
 * each changed array whole and clears its flag.
 */
#include "tessel/video/d3d11/ShaderD3D11.h"

#include "tessel/core/Log.h"
#include "tessel/video/VertexFormat.h"

#include <cstring>

namespace tessel::video
{
namespace
{
constexpr std::size_t INITIAL_CONSTANT_BYTES = 64; // one 4x4 float matrix
constexpr std::size_t CONSTANT_ALIGNMENT = 16;     // constant buffers come in 16-byte rows

// One vertex attribute: its bit in the attribute mask, the HLSL semantic and index it binds to,
// and its element format and size in bytes.
struct AttributeElement
{
    uint32_t bit;
    const char* semantic;
    UINT semanticIndex;
    DXGI_FORMAT format;
    UINT bytes;
};

// In the order a vertex packs them.
constexpr AttributeElement ATTRIBUTE_ELEMENTS[] = {
    {VERTEX_POSITION, "POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 12},
    {VERTEX_COLOR, "COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 4},
    {VERTEX_NORMAL, "NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 12},
    {VERTEX_TEXCOORD0, "TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 8},
    {VERTEX_TEXCOORD1, "TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 8},
};

// Rounds up to the next multiple of 16, e.g. 64 stays 64 and 68 gives (68 + 15) / 16 * 16 = 80.
std::size_t roundUpToRows(std::size_t bytes)
{
    return (bytes + CONSTANT_ALIGNMENT - 1) / CONSTANT_ALIGNMENT * CONSTANT_ALIGNMENT;
}

// Dynamic with CPU write access so uploadConstants can map it with discard; on a missing renderer
// or device, or a refused creation, it logs and returns null.
ComPtr<ID3D11Buffer> createConstantBuffer(std::size_t bytes)
{
    RendererD3D11* renderer = currentRendererD3D11();
    ComPtr<ID3D11Buffer> buffer;
    D3D11_BUFFER_DESC description{};
    // Direct3D takes constant buffers in whole 16-byte rows only.
    description.ByteWidth = static_cast<UINT>(roundUpToRows(bytes));
    description.Usage = D3D11_USAGE_DYNAMIC;
    description.BindFlags = D3D11_BIND_CONSTANT_BUFFER;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    if (!renderer || !renderer->getDevice() ||
        FAILED(renderer->getDevice()->CreateBuffer(&description, nullptr, buffer.GetAddressOf())))
    {
        log("Failed to create D3D11 constant buffer");
        return nullptr;
    }
    return buffer;
}
} // namespace

bool ShaderD3D11::initFromMemory(const uint8_t* fragmentData, uint32_t fragmentSize,
                                 const uint8_t* vertexData, uint32_t vertexSize, uint32_t attributes)
{
    Shader::initFromMemory(fragmentData, fragmentSize, vertexData, vertexSize, attributes);
    // Everything from an earlier init is released first, so a failed init leaves no half of an
    // older program behind.
    pixelShader.Reset();
    vertexShader.Reset();
    inputLayout.Reset();
    pixelShaderConstantBuffer.Reset();
    vertexShaderConstantBuffer.Reset();

    RendererD3D11* renderer = currentRendererD3D11();
    ID3D11Device* device = renderer ? renderer->getDevice() : nullptr;
    if (!device || !fragmentData ||
        FAILED(device->CreatePixelShader(fragmentData, fragmentSize, nullptr, pixelShader.GetAddressOf())))
    {
        log("Failed to create a D3D11 pixel shader");
        return false;
    }
    if (!vertexData ||
        FAILED(device->CreateVertexShader(vertexData, vertexSize, nullptr, vertexShader.GetAddressOf())))
    {
        log("Failed to create a D3D11 vertex shader");
        return false;
    }
    if (!createInputLayout(device, vertexData, vertexSize))
        return false;
    pixelShaderConstantBuffer = createConstantBuffer(INITIAL_CONSTANT_BYTES);
    // The vertex buffer is made only when the pixel one was, so this single null check covers
    // both.
    vertexShaderConstantBuffer =
        pixelShaderConstantBuffer ? createConstantBuffer(INITIAL_CONSTANT_BYTES) : nullptr;
    if (!vertexShaderConstantBuffer)
        return false;
    // The CPU copies start the same size as the buffers, zeroed, and both flags are set so the
    // first upload writes them whole.
    pixelShaderData.assign(INITIAL_CONSTANT_BYTES, 0);
    vertexShaderData.assign(INITIAL_CONSTANT_BYTES, 0);
    pixelDataChanged = vertexDataChanged = true;
    return true;
}

bool ShaderD3D11::createInputLayout(ID3D11Device* device, const uint8_t* vertexData, uint32_t vertexSize)
{
    std::vector<D3D11_INPUT_ELEMENT_DESC> elements;
    // Elements follow the table's order, all in slot 0, each at the running offset; e.g. position
    // plus first texcoord gives POSITION at 0 and TEXCOORD 0 at 12, a 20-byte vertex.
    UINT offset = 0;
    for (const AttributeElement& attribute : ATTRIBUTE_ELEMENTS)
    {
        if (!(vertexAttributes & attribute.bit))
            continue;
        elements.push_back({attribute.semantic, attribute.semanticIndex, attribute.format, 0, offset,
                            D3D11_INPUT_PER_VERTEX_DATA, 0});
        offset += attribute.bytes;
    }
    // An empty attribute mask fails here; the device also refuses a layout that does not match the
    // vertex shader's input signature.
    if (elements.empty() ||
        FAILED(device->CreateInputLayout(elements.data(), static_cast<UINT>(elements.size()), vertexData,
                                         vertexSize, inputLayout.GetAddressOf())))
    {
        log("Failed to create D3D11 input layout for vertex shader");
        return false;
    }
    return true;
}

bool ShaderD3D11::setConstant(ComPtr<ID3D11Buffer>& buffer, std::vector<uint8_t>& data, bool& changed,
                              uint32_t offset, const void* values, std::size_t byteCount)
{
    if (!buffer)
        return false;
    // The end is summed in size_t so a large offset cannot wrap the 32-bit sum; e.g. offset 60
    // with 8 bytes gives 68, past the 64 bytes held.
    const std::size_t end = static_cast<std::size_t>(offset) + byteCount;
    if (end > data.size())
    {
        // The renderer binds the program's buffers at each draw, so the grown one is seen there.
        ComPtr<ID3D11Buffer> grown = createConstantBuffer(end);
        // On failure the old buffer, its bytes and the changed flag stay as they were.
        if (!grown)
            return false;
        buffer = grown;
        data.resize(end, 0); // grows, keeping the bytes already set
    }
    // A zero-byte write still marks the block changed but copies nothing.
    if (byteCount)
        std::memcpy(data.data() + offset, values, byteCount);
    changed = true;
    return true;
}

bool ShaderD3D11::uploadConstants(ID3D11DeviceContext* context)
{
    const auto upload = [context](ID3D11Buffer* buffer, const std::vector<uint8_t>& data, bool& changed)
    {
        if (!changed)
            return true;
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Discard hands back fresh memory, so draws still using the old contents are not waited
        // on.
        if (!context || !buffer || FAILED(context->Map(buffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)))
        {
            log("Failed to lock D3D11 buffer");
            return false;
        }
        std::memcpy(mapped.pData, data.data(), data.size());
        context->Unmap(buffer, 0);
        // The flag clears only after a successful write, so a failed block is tried again next
        // time.
        changed = false;
        return true;
    };
    // The vertex block goes first; if it fails, the pixel block is not tried and keeps its flag.
    return upload(vertexShaderConstantBuffer.Get(), vertexShaderData, vertexDataChanged) &&
           upload(pixelShaderConstantBuffer.Get(), pixelShaderData, pixelDataChanged);
}

// Names are not looked up; the 0 returned is the start of the block to the setters.
uint32_t ShaderD3D11::getPixelShaderConstantId(const std::string& /*name*/)
{
    log("getPixelShaderConstantId not available for D3D11");
    return 0;
}

uint32_t ShaderD3D11::getVertexShaderConstantId(const std::string& /*name*/)
{
    log("getVertexShaderConstantId not available for D3D11");
    return 0;
}

// The index is used as a byte offset into the block, and the byte count is the element count times
// the element size.
bool ShaderD3D11::setPixelShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices)
{
    return setConstant(pixelShaderConstantBuffer, pixelShaderData, pixelDataChanged, index, matrices.data(),
                       matrices.size() * sizeof(Matrix4));
}

bool ShaderD3D11::setPixelShaderConstant(uint32_t index, const std::vector<Vector4>& vectors)
{
    return setConstant(pixelShaderConstantBuffer, pixelShaderData, pixelDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector4));
}

bool ShaderD3D11::setPixelShaderConstant(uint32_t index, const std::vector<Vector3>& vectors)
{
    return setConstant(pixelShaderConstantBuffer, pixelShaderData, pixelDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector3));
}

// As for the pixel setters, the index is a byte offset into the vertex block.
bool ShaderD3D11::setVertexShaderConstant(uint32_t index, const std::vector<Matrix4>& matrices)
{
    return setConstant(vertexShaderConstantBuffer, vertexShaderData, vertexDataChanged, index,
                       matrices.data(), matrices.size() * sizeof(Matrix4));
}

bool ShaderD3D11::setVertexShaderConstant(uint32_t index, const std::vector<Vector4>& vectors)
{
    return setConstant(vertexShaderConstantBuffer, vertexShaderData, vertexDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector4));
}

bool ShaderD3D11::setVertexShaderConstant(uint32_t index, const std::vector<Vector3>& vectors)
{
    return setConstant(vertexShaderConstantBuffer, vertexShaderData, vertexDataChanged, index, vectors.data(),
                       vectors.size() * sizeof(Vector3));
}
} // namespace tessel::video
