#pragma once

#include "tessel/math/Matrix4.h"
#include "tessel/math/Size2.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
// The draws of a run, frame by frame, as the renderer was handed them: enough to draw the same
// frames again without the game (the renderer benchmark replays them). Textures are named by the
// file they were loaded from, programs by their name in the cache.
//
// The file (little-endian) is "TSLDRAWS", the format version (uint32), the window size (two
// floats), the texture table (count, then each name and a mipmap byte), the program table (count,
// then each name), the frames (count, then each frame's draw count and draws), and "DONE". A draw
// is its texture and program (table positions), its blend, a flag byte (1: dynamic vertices), its
// matrix (16 floats, column-major),
// its vertices (count, then position, colour bytes and texture coordinate each) and its indices
// (count, then uint32 each). A name is its byte count and bytes.
struct DrawList
{
    static constexpr uint32_t VERSION = 1;

    // The renderers blend one way today: colour by source alpha over one minus source alpha, the
    // source's alpha kept as it is.
    enum class Blend : uint8_t
    {
        ALPHA = 0
    };

    struct TextureEntry
    {
        std::string filename;
        bool mipmaps = true;
    };

    struct Draw
    {
        uint32_t texture = 0; // position in the texture table
        uint32_t program = 0; // position in the program table
        Blend blend = Blend::ALPHA;
        // The mesh's vertices lived in a buffer the game fills again (particles do every frame).
        bool dynamicVertices = false;
        Matrix4 matrix;
        std::vector<video::VertexPCT> vertices;
        std::vector<uint32_t> indices; // a triangle list, each naming one of the draw's vertices
    };

    using Frame = std::vector<Draw>;

    // Positions in the tables, adding the entry on first use.
    uint32_t textureIndex(const std::string& filename, bool mipmaps);
    uint32_t programIndex(const std::string& name);

    // Crash-safe: a temporary file beside it, flushed, then moved over it; a device or pipe there
    // (/dev/null, /dev/stdout) is written into (native::writeOutput). False (logged) on failure.
    bool save(const std::string& path) const;
    // Replaces what this list held. A file that is not a whole draw list of this version is refused
    // with a log line naming the file and what is wrong, and leaves the list empty.
    bool load(const std::string& path);

    Size2 windowSize;
    std::vector<TextureEntry> textures;
    std::vector<std::string> programs;
    std::vector<Frame> frames;
};
} // namespace tessel
