#pragma once

#include "Palette.h"

#include <string>
#include <utility>
#include <vector>

namespace artgen
{
using Point = std::pair<float, float>;

// An RGBA picture, top row first, with the drawing operations the painters share.
// Painters draw at the logical pixel size and scale up at the end, so every picture has the same pixel grain.
class Canvas
{
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    const std::vector<uint8_t>& bytes() const { return pixels; }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    Rgba get(int x, int y) const;
    void set(int x, int y, Rgba c);
    // Source-over blending of c onto the pixel.
    void blend(int x, int y, Rgba c);
    bool opaque(int x, int y) const { return inside(x, y) && get(x, y).a > 0; }

    void clear(Rgba c);
    void fillRect(int x, int y, int rw, int rh, Rgba c);
    // Makes the area transparent again (filling with a clear colour would blend to nothing).
    void clearRect(int x, int y, int rw, int rh);
    void clearEllipse(float cx, float cy, float rx, float ry);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillCircle(float cx, float cy, float r, Rgba c) { fillEllipse(cx, cy, r, r, c); }
    void fillPolygon(const std::vector<Point>& points, Rgba c);
    void line(float x0, float y0, float x1, float y1, Rgba c, float thickness = 1.0f);
    // A soft disc whose alpha falls off to the rim, for glows and particles.
    void glow(float cx, float cy, float r, Rgba c, float falloff = 2.0f);

    // Dark rim around the fully opaque shape, on the pixels that touch it (4-neighbourhood).
    void outline(Rgba c);
    // Light on the edges that face the top left, shade on those that face the bottom right.
    void bevel(Rgba light, Rgba dark);
    // Recolours opaque pixels only, keeping their alpha.
    void tint(Rgba c, float amount);
    void desaturate(float amount, float darken);

    // Draws src with its top-left corner at (x, y), blending.
    void draw(const Canvas& src, int x, int y);
    Canvas mirrored() const;
    Canvas crop(int x, int y, int cw, int ch) const;
    // Every pixel becomes factor x factor pixels.
    Canvas scaled(int factor) const;
    // Box-filtered reduction, for thumbnails.
    Canvas shrunk(int targetWidth, int targetHeight) const;

    bool writePng(const std::string& path) const;

private:
    int w = 0;
    int h = 0;
    std::vector<uint8_t> pixels;
};
} // namespace artgen
