/*
 * Recolours the opaque pixels of a canvas as irregular stones while keeping each pixel's alpha.
 * paint scatters one jittered site per grid cell, assigns every opaque pixel to its nearest site
 * and marks mortar where two sites are almost equally near. It then paints mortar, a per-stone
 * face tone with grain, and rim light or shade depending on whether a neighbouring pixel belongs
 * to the same stone.
 */
#include "Masonry.h"

#include "Noise.h"

#include <cmath>
#include <limits>
#include <vector>

namespace artgen
{
void Masonry::paint(Canvas& canvas, const Style& style, uint32_t seed)
{
    Noise noise(seed);
    int cs = style.cellSize;
    // Two spare cells per axis keep sites beyond the right and bottom edges.
    int gw = canvas.width() / cs + 2;
    int gh = canvas.height() / cs + 2;
    std::vector<Point> sites(static_cast<size_t>(gw) * gh);
    std::vector<int> tone(sites.size());
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
        {
            // Stones are wider than tall, as stacked stone is.
            sites[gy * gw + gx] = {(gx + noise.range(0.1f, 0.9f)) * cs * 1.3f,
                                   (gy + noise.range(0.15f, 0.85f)) * cs};
            // Each stone's base face tone is ramp index 1, 2 or 3.
            tone[gy * gw + gx] = noise.rangeInt(1, 3);
        }

    int w = canvas.width();
    int h = canvas.height();
    std::vector<int> cell(static_cast<size_t>(w) * h, -1);
    std::vector<bool> mortar(cell.size(), false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (!canvas.opaque(x, y))
                continue;
            float best = std::numeric_limits<float>::max();
            float second = best;
            int bestId = 0;
            // Columns are cs * 1.3 wide: with cellSize 7, x = 20 lies in column int(20.5 / 9.1) =
            // 2, so columns 1 to 4 and rows cy - 1 to cy + 1 are searched.
            int cx = static_cast<int>((x + 0.5f) / (cs * 1.3f));
            int cy = (y) / cs;
            for (int j = cy - 1; j <= cy + 1; ++j)
                for (int i = cx - 1; i <= cx + 2; ++i)
                {
                    if (i < 0 || j < 0 || i >= gw || j >= gh)
                        continue;
                    const Point& s = sites[j * gw + i];
                    // Weighting the vertical distance by 1.15 flattens the stones further.
                    float d = std::hypot(x + 0.5f - s.first, (y + 0.5f - s.second) * 1.15f);
                    if (d < best)
                    {
                        second = best;
                        best = d;
                        bestId = j * gw + i;
                    }
                    else if (d < second)
                        second = d;
                }
            cell[y * w + x] = bestId;
            // Mortar where the two nearest sites differ by less than 1.1, a seam about a pixel
            // wide along each stone border.
            mortar[y * w + x] = second - best < 1.1f;
        }

    auto same = [&](int x, int y, int id)
    { return x >= 0 && y >= 0 && x < w && y < h && cell[y * w + x] == id && !mortar[y * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int id = cell[y * w + x];
            // Transparent pixels still hold cell -1 and are left untouched.
            if (id < 0)
                continue;
            uint8_t alpha = canvas.get(x, y).a;
            if (mortar[y * w + x])
            {
                canvas.set(x, y, Palette::withAlpha(style.ramp[0], alpha));
                continue;
            }
            int t = tone[id];
            // A little grain keeps big faces from looking like plastic.
            float grain = noise.lattice(x, y);
            // With speckle 0.12, grain below 0.06 darkens one tone and above 0.94 lightens one,
            // staying within 1 to 3.
            if (grain < style.speckle * 0.5f)
                t = std::max(1, t - 1);
            else if (grain > 1 - style.speckle * 0.5f)
                t = std::min(3, t + 1);
            // A top or left neighbour on another stone, mortar or off the canvas makes rim: tones
            // 2 and 3 become highlight 4, tone 1 becomes 3; otherwise a bottom or right border
            // gets shade 1. Without rimLight only the shade is drawn.
            if (style.rimLight && (!same(x, y - 1, id) || !same(x - 1, y, id)))
                t = (t >= 2) ? 4 : 3;
            else if (!same(x, y + 1, id) || !same(x + 1, y, id))
                t = 1;
            canvas.set(x, y, Palette::withAlpha(style.ramp[t], alpha));
        }
}
} // namespace artgen
