/*
 * Saves and loads a recorded list of frames of draws as a little-endian binary file. The file
 * holds a magic tag, a version, the window size, texture and program tables of length-prefixed
 * names, then the frames of draws and an end mark. Draws refer to the tables by position, and
 * textureIndex and programIndex fill those tables without duplicates while a list is recorded.
 * Writer appends to a byte vector that save writes out in one call. Reader walks the whole file
 * that load read in, and readList and readDraw check every count, position and tag, returning a
 * reason that load logs before it leaves the list empty.
 */
#include "tessel/harness/DrawList.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <cstring>

namespace tessel
{
namespace
{
// Both marks are stored without their terminating zero, hence the minus one.
constexpr char MAGIC[] = "TSLDRAWS";
constexpr std::size_t MAGIC_SIZE = sizeof(MAGIC) - 1;
constexpr char END[] = "DONE";
constexpr std::size_t END_SIZE = sizeof(END) - 1;
// A draw's flag bits.
constexpr uint8_t DYNAMIC_VERTICES = 1;
// Position, colour and texture coordinate.
constexpr std::size_t VERTEX_BYTES = 12 + 4 + 8;

class Writer
{
public:
    void bytes(const void* data, std::size_t count)
    {
        const auto* first = static_cast<const uint8_t*>(data);
        out.insert(out.end(), first, first + count);
    }
    void u8(uint8_t value) { out.push_back(value); }
    // Little-endian on any host: 0x01020304 is written as the bytes 04 03 02 01.
    void u32(uint32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(value >> shift));
    }
    // Stores the float's bit pattern, so each value reads back bit for bit.
    void f32(float value)
    {
        uint32_t word = 0;
        std::memcpy(&word, &value, sizeof(word));
        u32(word);
    }
    // A name is its byte length followed by its bytes, with no terminator; an empty name is just a
    // zero length.
    void name(const std::string& text)
    {
        u32(static_cast<uint32_t>(text.size()));
        bytes(text.data(), text.size());
    }

    std::vector<uint8_t> out;
};

// Reads from a whole file in memory; every read checks that the bytes are there, and a count is
// checked against the bytes left before anything is allocated for it, so a damaged file can
// neither read past its end nor ask for a huge allocation.
class Reader
{
public:
    // Keeps a reference, so the string must outlive the reader, as it does in load.
    explicit Reader(const std::string& data) : data(data) {}

    // A short read copies nothing and leaves the position unchanged.
    bool bytes(void* destination, std::size_t count)
    {
        if (!has(count))
            return false;
        std::memcpy(destination, data.data() + position, count);
        position += count;
        return true;
    }
    bool u8(uint8_t& value) { return bytes(&value, 1); }
    bool u32(uint32_t& value)
    {
        uint8_t b[4];
        if (!bytes(b, sizeof(b)))
            return false;
        value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
        return true;
    }
    bool f32(float& value)
    {
        uint32_t word = 0;
        if (!u32(word))
            return false;
        std::memcpy(&value, &word, sizeof(value));
        return true;
    }
    // A count of items of at least itemBytes each that the bytes left can hold.
    bool count(uint32_t& value, std::size_t itemBytes)
    {
        // Example: a count of 10 vertices at 24 bytes each needs 240 bytes left; with 200 left it
        // fails before anything is sized.
        return u32(value) && has(static_cast<std::size_t>(value) * itemBytes);
    }
    bool name(std::string& text)
    {
        uint32_t size = 0;
        if (!count(size, 1))
            return false;
        // count has already checked that size bytes remain, so the assign never runs short.
        text.assign(data, position, size);
        position += size;
        return true;
    }
    // position never passes data.size(), so the subtraction cannot wrap.
    bool has(std::size_t count) const { return count <= data.size() - position; }
    bool atEnd() const { return position == data.size(); }

private:
    const std::string& data;
    std::size_t position = 0;
};

void writeDraw(Writer& writer, const DrawList::Draw& draw)
{
    // Field order must match readDraw exactly, because the format has no field tags.
    writer.u32(draw.texture);
    writer.u32(draw.program);
    writer.u8(static_cast<uint8_t>(draw.blend));
    writer.u8(draw.dynamicVertices ? DYNAMIC_VERTICES : 0);
    for (const float value : draw.matrix.m)
        writer.f32(value);
    writer.u32(static_cast<uint32_t>(draw.vertices.size()));
    for (const video::VertexPCT& vertex : draw.vertices)
    {
        writer.f32(vertex.position.x);
        writer.f32(vertex.position.y);
        writer.f32(vertex.position.z);
        // The colour's four bytes are copied as they sit in memory, in the same way readDraw reads
        // them back.
        writer.bytes(&vertex.color, 4);
        writer.f32(vertex.texCoord.x);
        writer.f32(vertex.texCoord.y);
    }
    writer.u32(static_cast<uint32_t>(draw.indices.size()));
    for (const uint32_t index : draw.indices)
        writer.u32(index);
}

// The reason a draw cannot be read, or nullptr.
const char* readDraw(Reader& reader, const DrawList& list, DrawList::Draw& draw)
{
    uint8_t blend = 0;
    uint8_t flags = 0;
    if (!reader.u32(draw.texture) || !reader.u32(draw.program) || !reader.u8(blend) || !reader.u8(flags))
        return "it ends inside a draw";
    // The tables are read before the frames, which is what lets each draw's positions be checked
    // here.
    if (draw.texture >= list.textures.size() || draw.program >= list.programs.size())
        return "a draw names a texture or program the tables do not hold";
    // ALPHA is the only blend value this format accepts.
    if (blend != static_cast<uint8_t>(DrawList::Blend::ALPHA))
        return "a draw has an unknown blend";
    draw.blend = static_cast<DrawList::Blend>(blend);
    // Unknown bits are refused rather than dropped, so a draw carrying a flag this reader does not
    // know is not misread.
    if ((flags & ~DYNAMIC_VERTICES) != 0)
        return "a draw has unknown flags";
    draw.dynamicVertices = (flags & DYNAMIC_VERTICES) != 0;
    for (float& value : draw.matrix.m)
        if (!reader.f32(value))
            return "it ends inside a draw";
    uint32_t vertexCount = 0;
    // Once this check passes, the bytes for every vertex are present.
    if (!reader.count(vertexCount, VERTEX_BYTES))
        return "it ends inside a draw's vertices";
    draw.vertices.resize(vertexCount);
    for (video::VertexPCT& vertex : draw.vertices)
        if (!reader.f32(vertex.position.x) || !reader.f32(vertex.position.y) ||
            !reader.f32(vertex.position.z) || !reader.bytes(&vertex.color, 4) ||
            !reader.f32(vertex.texCoord.x) || !reader.f32(vertex.texCoord.y))
            return "it ends inside a draw's vertices";
    uint32_t indexCount = 0;
    if (!reader.count(indexCount, sizeof(uint32_t)))
        return "it ends inside a draw's indices";
    draw.indices.resize(indexCount);
    for (uint32_t& index : draw.indices)
    {
        if (!reader.u32(index))
            return "it ends inside a draw's indices";
        // Each index must name a vertex of this draw: with 4 vertices, 0 to 3 pass and 4 is
        // refused.
        if (index >= vertexCount)
            return "a draw's index names a vertex it does not have";
    }
    // Indices form a triangle list: 6 pass, 7 are refused, and 0 passes.
    if (indexCount % 3 != 0)
        return "a draw's indices are not whole triangles";
    return nullptr;
}

// The reason the bytes are not a draw list, or nullptr.
const char* readList(Reader& reader, DrawList& list)
{
    char magic[MAGIC_SIZE];
    if (!reader.bytes(magic, MAGIC_SIZE) || std::memcmp(magic, MAGIC, MAGIC_SIZE) != 0)
        return "it is not a draw list";
    uint32_t version = 0;
    if (!reader.u32(version))
        return "it ends inside its header";
    // Only the exact version is read; any other is refused.
    if (version != DrawList::VERSION)
        return "its format version is not one this program reads";
    if (!reader.f32(list.windowSize.width) || !reader.f32(list.windowSize.height))
        return "it ends inside its header";

    uint32_t textureCount = 0;
    // The least a texture entry takes is a 4-byte name length plus its mipmaps byte, hence 5; a
    // program needs only its name length and a frame its draw count, hence the 4s below.
    if (!reader.count(textureCount, 5))
        return "it ends inside its texture table";
    list.textures.resize(textureCount);
    for (DrawList::TextureEntry& texture : list.textures)
    {
        uint8_t mipmaps = 0;
        if (!reader.name(texture.filename) || !reader.u8(mipmaps))
            return "it ends inside its texture table";
        texture.mipmaps = mipmaps != 0;
    }
    uint32_t programCount = 0;
    if (!reader.count(programCount, 4))
        return "it ends inside its program table";
    list.programs.resize(programCount);
    for (std::string& program : list.programs)
        if (!reader.name(program))
            return "it ends inside its program table";

    uint32_t frameCount = 0;
    if (!reader.count(frameCount, 4))
        return "it ends inside its frames";
    list.frames.resize(frameCount);
    for (DrawList::Frame& frame : list.frames)
    {
        uint32_t drawCount = 0;
        // The least a draw takes: its table positions, blend, flags, matrix and two empty counts.
        if (!reader.count(drawCount, 4 + 4 + 1 + 1 + 64 + 4 + 4))
            return "it ends inside its frames";
        // At 86 bytes per draw at least, a count of 1000 already required 86000 bytes left.
        frame.resize(drawCount);
        for (DrawList::Draw& draw : frame)
            if (const char* reason = readDraw(reader, list, draw))
                return reason;
    }
    char end[END_SIZE];
    if (!reader.bytes(end, END_SIZE) || std::memcmp(end, END, END_SIZE) != 0)
        return "it ends before its end mark";
    // Trailing bytes make the file invalid rather than being ignored.
    if (!reader.atEnd())
        return "bytes follow its end mark";
    return nullptr;
}
} // namespace

// Entries are unique by filename and mipmaps together, so the same file asked for with and without
// mipmaps takes two positions; the search is linear.
uint32_t DrawList::textureIndex(const std::string& filename, bool mipmaps)
{
    for (std::size_t i = 0; i < textures.size(); ++i)
        if (textures[i].filename == filename && textures[i].mipmaps == mipmaps)
            return static_cast<uint32_t>(i);
    textures.push_back({filename, mipmaps});
    return static_cast<uint32_t>(textures.size() - 1);
}

// Returns the existing position of a name already seen, else appends it; positions stay stable
// because the table only grows.
uint32_t DrawList::programIndex(const std::string& name)
{
    for (std::size_t i = 0; i < programs.size(); ++i)
        if (programs[i] == name)
            return static_cast<uint32_t>(i);
    programs.push_back(name);
    return static_cast<uint32_t>(programs.size() - 1);
}

bool DrawList::save(const std::string& path) const
{
    Writer writer;
    writer.bytes(MAGIC, MAGIC_SIZE);
    writer.u32(VERSION);
    writer.f32(windowSize.width);
    writer.f32(windowSize.height);
    writer.u32(static_cast<uint32_t>(textures.size()));
    for (const TextureEntry& texture : textures)
    {
        writer.name(texture.filename);
        writer.u8(texture.mipmaps ? 1 : 0);
    }
    writer.u32(static_cast<uint32_t>(programs.size()));
    for (const std::string& program : programs)
        writer.name(program);
    writer.u32(static_cast<uint32_t>(frames.size()));
    for (const Frame& frame : frames)
    {
        writer.u32(static_cast<uint32_t>(frame.size()));
        for (const Draw& draw : frame)
            writeDraw(writer, draw);
    }
    writer.bytes(END, END_SIZE);
    // An empty path is refused without an attempt to write.
    if (path.empty() || !native::writeOutput(path, writer.out.data(), writer.out.size()))
    {
        log("Failed to write draw list %s", path.c_str());
        return false;
    }
    return true;
}

bool DrawList::load(const std::string& path)
{
    *this = DrawList();
    // Earlier contents were cleared above, so a failed open leaves an empty list.
    std::string data;
    if (!readWholeFile(path, data))
    {
        log("Failed to open draw list %s", path.c_str());
        return false;
    }
    Reader reader(data);
    if (const char* reason = readList(reader, *this))
    {
        log("Refusing draw list %s: %s", path.c_str(), reason);
        *this = DrawList();
        return false;
    }
    return true;
}
} // namespace tessel
