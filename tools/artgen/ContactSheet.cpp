/*
 * Lays the chosen pictures out in a grid on one PNG, each on a grey checkerboard and shrunk to fit
 * its cell, with its name and logical size printed beneath when the font loads. write filters the
 * set by name, enlarges what is left by zoom, sizes cells and grid from those pictures, paints
 * every cell, and returns what writePng returns.
 */
#include "ContactSheet.h"

#include "TextPainter.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace artgen
{
namespace
{
// Cell edge in sheet pixels before zoom; LABEL is the band under each cell that holds the name.
constexpr int CELL = 200;
constexpr int LABEL = 18;
constexpr int MAX_COLUMNS = 12;

// A mid grey checkerboard shows transparency and both dark and light pictures.
void checker(Canvas& c, int x0, int y0, int w, int h)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            bool odd = ((x / 8) + (y / 8)) % 2;
            c.set(x0 + x, y0 + y, odd ? Rgba{92, 92, 100, 255} : Rgba{70, 70, 78, 255});
        }
}
// Comma-separated parts; a name matches when it contains any of them.
bool matches(const std::string& name, const std::string& filter)
{
    if (filter.empty())
        return true;
    size_t start = 0;
    while (start <= filter.size())
    {
        size_t end = filter.find(',', start);
        std::string part = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty parts, as from "a,,b" or a trailing comma, are skipped instead of matching every
        // name.
        if (!part.empty() && name.find(part) != std::string::npos)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}
} // namespace

bool ContactSheet::write(const AssetSet& assets, const std::string& path, const std::string& fontPath,
                         const std::string& filter, int zoom)
{
    TextPainter text;
    // A missing font only drops the labels; the sheet is still written.
    if (!text.load(fontPath))
        std::fprintf(stderr, "artgen: no font at %s, the contact sheet has no names\n", fontPath.c_str());
    std::vector<AssetSet::Picture> pictures;
    for (const auto& p : assets.pictures())
        if (matches(p.name, filter))
            pictures.push_back({p.name, zoom > 1 ? p.canvas.scaled(zoom) : p.canvas});
    int cellSize = CELL * std::max(1, zoom);
    // Zoomed looks at a few pictures get cells big enough to show them whole.
    if (zoom > 1)
        for (const auto& p : pictures)
            cellSize = std::min(2048, std::max(cellSize, std::max(p.canvas.width(), p.canvas.height()) + 8));
    // Twelve columns at most, fewer for fewer pictures: 30 pictures give 12 columns and (30 + 11)
    // / 12 = 3 rows, and none gives one empty cell of background.
    const int COLUMNS = std::max(1, std::min(MAX_COLUMNS, static_cast<int>(pictures.size())));
    int rows = (static_cast<int>(pictures.size()) + COLUMNS - 1) / COLUMNS;
    Canvas sheet(COLUMNS * cellSize, std::max(1, rows) * (cellSize + LABEL));
    sheet.clear({30, 30, 36, 255});
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        int cx = static_cast<int>(i % COLUMNS) * cellSize;
        int cy = static_cast<int>(i / COLUMNS) * (cellSize + LABEL);
        const Canvas& p = pictures[i].canvas;
        // Leaves 4 pixels each side and never enlarges: a 400 x 300 picture in a 200 cell gets fit
        // = min(1, 192/400, 192/300) = 0.48, so 192 x 144, placed 4 and 28 pixels in.
        float fit = std::min(1.0f, std::min((cellSize - 8.0f) / p.width(), (cellSize - 8.0f) / p.height()));
        int tw = std::max(1, static_cast<int>(p.width() * fit));
        int th = std::max(1, static_cast<int>(p.height() * fit));
        int x = cx + (cellSize - tw) / 2;
        int y = cy + (cellSize - th) / 2;
        checker(sheet, x, y, tw, th);
        sheet.draw(fit < 1.0f ? p.shrunk(tw, th) : p, x, y);
        // Dividing by zoom reports the size before enlarging.
        std::string label = pictures[i].name + " " + std::to_string(p.width() / std::max(1, zoom)) + "x" +
                            std::to_string(p.height() / std::max(1, zoom));
        if (text.loaded())
        {
            Canvas words = text.render(label, 13, Palette::WHITE, false);
            // Centred under its cell; a label wider than the cell starts at the cell's left edge.
            sheet.draw(words, cx + std::max(0, (cellSize - words.width()) / 2), cy + cellSize);
        }
    }
    return sheet.writePng(path);
}
} // namespace artgen
