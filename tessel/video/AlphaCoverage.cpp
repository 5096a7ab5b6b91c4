#include "tessel/video/AlphaCoverage.h"

#include <algorithm>
#include <cmath>

namespace tessel::video
{
namespace
{
constexpr std::size_t MAX_REMEMBERED_BOXES = 1024;

// The cells of the full-size picture that texels first ... last of a level of `levelSize` texels
// reach when sampled linearly: a texel weighs in on samples up to one texel beyond it on each side.
void reachedCells(uint32_t first, uint32_t last, uint32_t levelSize, uint32_t fullSize, uint32_t cellCount,
                  uint32_t& firstCell, uint32_t& lastCell)
{
    const double scale = static_cast<double>(fullSize) / levelSize;
    const double from = std::max(0.0, (static_cast<double>(first) - 1.0) * scale);
    const double to = std::min(static_cast<double>(fullSize), (static_cast<double>(last) + 2.0) * scale);
    firstCell = std::min(cellCount - 1, static_cast<uint32_t>(from / AlphaCoverage::CELL));
    lastCell = std::min(cellCount - 1, static_cast<uint32_t>(to / AlphaCoverage::CELL));
}
} // namespace

void AlphaCoverage::clear()
{
    width = height = columns = rows = 0;
    levels.clear();
    foundBands.clear();
}

void AlphaCoverage::start(uint32_t newWidth, uint32_t newHeight)
{
    clear();
    width = newWidth;
    height = newHeight;
    columns = (width + CELL - 1) / CELL;
    rows = (height + CELL - 1) / CELL;
}

void AlphaCoverage::addLevel(uint32_t level, uint32_t levelWidth, uint32_t levelHeight, const uint8_t* pixels)
{
    // Levels come in order; anything else leaves the picture unknown.
    if (level != levels.size() || columns == 0 || rows == 0 || levelWidth == 0 || levelHeight == 0 || !pixels)
    {
        clear();
        return;
    }
    levels.push_back(level == 0 ? std::vector<uint8_t>(static_cast<std::size_t>(columns) * rows, 0)
                                : levels.back());
    std::vector<uint8_t>& cells = levels.back();
    for (uint32_t y = 0; y < levelHeight; ++y)
    {
        const uint8_t* row = pixels + static_cast<std::size_t>(y) * levelWidth * 4;
        uint32_t x = 0;
        while (x < levelWidth)
        {
            // A run of texels with some alpha marks its reach at once.
            if (row[x * 4 + 3] == 0)
            {
                ++x;
                continue;
            }
            const uint32_t runStart = x;
            while (x < levelWidth && row[x * 4 + 3] != 0)
                ++x;
            uint32_t firstColumn = 0;
            uint32_t lastColumn = 0;
            uint32_t firstRow = 0;
            uint32_t lastRow = 0;
            reachedCells(runStart, x - 1, levelWidth, width, columns, firstColumn, lastColumn);
            reachedCells(y, y, levelHeight, height, rows, firstRow, lastRow);
            for (uint32_t r = firstRow; r <= lastRow; ++r)
                std::fill(cells.begin() + static_cast<std::ptrdiff_t>(r * columns + firstColumn),
                          cells.begin() + static_cast<std::ptrdiff_t>(r * columns + lastColumn + 1), 1);
        }
    }
}

bool AlphaCoverage::mayShow(uint32_t column, uint32_t row, uint32_t lastLevel) const
{
    if (levels.empty() || column >= columns || row >= rows)
        return true;
    const auto& cells = levels[std::min<std::size_t>(lastLevel, levels.size() - 1)];
    return cells[static_cast<std::size_t>(row) * columns + column] != 0;
}

const AlphaCoverage::Bands& AlphaCoverage::findBands(float u0, float u1, float v0, float v1,
                                                     uint32_t lastLevel) const
{
    const uint32_t level =
        levels.empty() ? 0U : std::min<uint32_t>(lastLevel, static_cast<uint32_t>(levels.size() - 1));
    const auto key = std::make_tuple(u0, u1, v0, v1, level);
    const auto found = foundBands.find(key);
    if (found != foundBands.end())
        return found->second;
    // Frames come from a sheet's fixed set; a picture drawn from ever new boxes starts over.
    if (foundBands.size() >= MAX_REMEMBERED_BOXES)
        foundBands.clear();
    Bands rowsFound;
    Bands columnsFound;
    rowsFound.kept = stackBands(u0, u1, v0, v1, level, true, rowsFound.bands);
    columnsFound.alongRows = false;
    columnsFound.kept = stackBands(u0, u1, v0, v1, level, false, columnsFound.bands);
    return foundBands[key] =
               rowsFound.kept <= columnsFound.kept ? std::move(rowsFound) : std::move(columnsFound);
}

// Bands across the texel box, rows of cells (alongRows) or columns; returns the area they keep.
float AlphaCoverage::stackBands(float u0, float u1, float v0, float v1, uint32_t level, bool alongRows,
                                std::vector<Band>& bands) const
{
    bands.clear();
    const float cell = static_cast<float>(CELL);
    // Along: the direction bands are stacked in; across: the span each band is narrowed over.
    const float alongFrom = alongRows ? v0 : u0;
    const float alongTo = alongRows ? v1 : u1;
    const float acrossFrom = alongRows ? u0 : v0;
    const float acrossTo = alongRows ? u1 : v1;
    const auto firstAlong = static_cast<uint32_t>(alongFrom / cell);
    const auto lastAlong = static_cast<uint32_t>(std::ceil(alongTo / cell)) - 1U;
    const auto firstAcross = static_cast<uint32_t>(acrossFrom / cell);
    const auto lastAcross = static_cast<uint32_t>(std::ceil(acrossTo / cell)) - 1U;
    const uint32_t cellsAlong = lastAlong - firstAlong + 1U;
    const uint32_t perBand = (cellsAlong + MAX_BANDS - 1U) / MAX_BANDS;
    float kept = 0.0F;
    for (uint32_t bandStart = firstAlong; bandStart <= lastAlong; bandStart += perBand)
    {
        const uint32_t bandEnd = std::min(lastAlong, bandStart + perBand - 1U);
        uint32_t low = lastAcross + 1U;
        uint32_t high = 0;
        for (uint32_t along = bandStart; along <= bandEnd; ++along)
            for (uint32_t across = firstAcross; across <= lastAcross; ++across)
            {
                const bool shows = alongRows ? mayShow(across, along, level) : mayShow(along, across, level);
                if (shows)
                {
                    low = std::min(low, across);
                    high = std::max(high, across);
                }
            }
        if (low > high)
            continue;
        Band band{std::max(alongFrom, static_cast<float>(bandStart) * cell),
                  std::min(alongTo, static_cast<float>(bandEnd + 1U) * cell),
                  std::max(acrossFrom, static_cast<float>(low) * cell),
                  std::min(acrossTo, static_cast<float>(high + 1U) * cell)};
        // Bands that meet share their edge: the next starts where this one ends.
        if (!bands.empty() && bands.back().end != band.start && bands.back().end > band.start)
            band.start = bands.back().end;
        kept += (band.end - band.start) * (band.to - band.from);
        bands.push_back(band);
    }
    return kept;
}

} // namespace tessel::video
