#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace tessel::video
{
// Where a picture can show anything at all: for each cell of CELL x CELL texels of its full-size
// level, whether a linearly filtered sample there may have any alpha, counting every mip level up
// to a given one (each level's texels reach a texel further in its own size). Drawing may leave
// out what cannot show; a picture of unknown pixels (a render target, a dynamic texture) shows
// everywhere.
class AlphaCoverage
{
public:
    static constexpr uint32_t CELL = 8;
    static constexpr uint32_t MAX_BANDS = 8;

    // A band of texels: the span [from, to] across it, between `start` and `end` along it.
    struct Band
    {
        float start;
        float end;
        float from;
        float to;
    };
    // Up to MAX_BANDS bands stacked along the picture's rows (or its columns), each narrowed to the
    // cells that may show; `kept` is the texel area they keep.
    struct Bands
    {
        bool alongRows = true;
        float kept = 0.0F;
        std::vector<Band> bands;
    };

    // Unknown pixels: every cell may show.
    void clear();
    // Starts over for a picture of this full size; levels follow from 0 upwards.
    void start(uint32_t width, uint32_t height);
    // Adds level `level` (RGBA rows, top row first) of the picture started.
    void addLevel(uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels);

    bool isKnown() const { return !levels.empty(); }
    uint32_t getColumns() const { return columns; }
    uint32_t getRows() const { return rows; }
    // Whether anything may show in the cell when sampling levels 0 ... lastLevel (beyond the last
    // level added, all of them: sampling never goes past the last level).
    bool mayShow(uint32_t column, uint32_t row, uint32_t lastLevel) const;
    // The bands of the texel box [u0, u1] x [v0, v1] (inside the picture) that may show when sampling
    // levels 0 ... lastLevel, in rows or columns, whichever keeps less. Worked out once per box and
    // level: sprites show the same few frames of a picture again and again.
    const Bands& findBands(float u0, float u1, float v0, float v1, uint32_t lastLevel) const;

private:
    float stackBands(float u0, float u1, float v0, float v1, uint32_t lastLevel, bool alongRows,
                     std::vector<Band>& bands) const;

    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t columns = 0;
    uint32_t rows = 0;
    // Per level, the cells levels 0 ... that level may show in, row by row.
    std::vector<std::vector<uint8_t>> levels;
    mutable std::map<std::tuple<float, float, float, float, uint32_t>, Bands> foundBands;
};
} // namespace tessel::video
