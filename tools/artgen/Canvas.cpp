/*
 * Holds an RGBA image as a flat byte vector, four bytes per pixel in rows from the top, and
 * provides the drawing, effect and resampling operations the painters use. get and set do all
 * pixel access and both ignore coordinates outside the image, so shapes may run past the edges.
 * Most shape fills go through blend, while clear, clearRect and clearEllipse write with set.
 * outline and bevel read from a copy taken before they start, so the pixels they change do not
 * feed back into the same pass.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace artgen
{
Canvas::Canvas(int width, int height)
    : w(width), h(height), pixels(static_cast<size_t>(width) * height * 4, 0)
{
}

Rgba Canvas::get(int x, int y) const
{
    if (!inside(x, y))
        return Palette::CLEAR;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::set(int x, int y, Rgba c)
{
    if (!inside(x, y))
        return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Canvas::blend(int x, int y, Rgba c)
{
    if (!inside(x, y) || c.a == 0)
        return;
    if (c.a == 255)
    {
        set(x, y, c);
        return;
    }
    // Straight-alpha source-over: a half-transparent red (255,0,0,128) on opaque blue gives oa =
    // 1, red 255 * 0.502 = 128, blue 255 * 0.498 = 127 and alpha 255. oa is above 0 here because
    // sa is.
    Rgba d = get(x, y);
    float sa = c.a / 255.0f;
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    auto channel = [&](uint8_t s, uint8_t t)
    { return static_cast<uint8_t>(std::lround((s * sa + t * da * (1 - sa)) / oa)); };
    set(x, y,
        {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b),
         static_cast<uint8_t>(std::lround(oa * 255))});
}

void Canvas::clear(Rgba c)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            set(x, y, c);
}

void Canvas::fillRect(int x, int y, int rw, int rh, Rgba c)
{
    for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
        for (int i = std::max(0, x); i < std::min(w, x + rw); ++i)
            blend(i, j, c);
}

void Canvas::clearRect(int x, int y, int rw, int rh)
{
    for (int j = std::max(0, y); j < std::min(h, y + rh); ++j)
        for (int i = std::max(0, x); i < std::min(w, x + rw); ++i)
            set(i, j, Palette::CLEAR);
}

void Canvas::clearEllipse(float cx, float cy, float rx, float ry)
{
    // Scans the bounding box widened by a pixel on each side and tests pixel centres, like
    // fillEllipse.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x)
        {
            float dx = (x + 0.5f - cx) / rx;
            float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                set(x, y, Palette::CLEAR);
        }
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c)
{
    // A zero or negative radius draws nothing, which also keeps the divisions below away from
    // zero.
    if (rx <= 0 || ry <= 0)
        return;
    int x0 = static_cast<int>(std::floor(cx - rx));
    int x1 = static_cast<int>(std::ceil(cx + rx));
    int y0 = static_cast<int>(std::floor(cy - ry));
    int y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            // Pixel centres decide coverage: crisp edges, no anti-aliasing.
            float dx = (x + 0.5f - cx) / rx;
            float dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                blend(x, y, c);
        }
}

void Canvas::fillPolygon(const std::vector<Point>& points, Rgba c)
{
    if (points.size() < 3)
        return;
    float minY = points[0].second;
    float maxY = minY;
    for (const auto& p : points)
    {
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    std::vector<float> crossings;
    // Scanline fill at pixel centres: each edge crossing the row's centre line adds an x, and the
    // sorted crossings are filled in pairs, so overlapping loops follow the even-odd rule.
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y)
    {
        float sy = y + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i)
        {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // The half-open test counts a vertex on the scan line once, not once for each edge
            // meeting there, and skips horizontal edges, which would divide by zero below.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                crossings.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(crossings.begin(), crossings.end());
        // Pixels whose centres lie in [left, right) are filled: crossings 2.3 and 5.5 start at
        // ceil(1.8) = 2 and stop before 5, filling 2, 3 and 4.
        for (size_t i = 0; i + 1 < crossings.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(crossings[i] - 0.5f)); x + 0.5f < crossings[i + 1]; ++x)
                blend(x, y, c);
    }
}

void Canvas::line(float x0, float y0, float x1, float y1, Rgba c, float thickness)
{
    float length = std::hypot(x1 - x0, y1 - y0);
    // Two samples per pixel of length keep the trace free of gaps; thicker lines stamp a circle of
    // half the thickness at each sample.
    int steps = std::max(1, static_cast<int>(std::ceil(length * 2)));
    for (int i = 0; i <= steps; ++i)
    {
        float t = static_cast<float>(i) / steps;
        float x = x0 + (x1 - x0) * t;
        float y = y0 + (y1 - y0) * t;
        if (thickness <= 1.0f)
        {
            // Neighbouring samples often land on the same pixel; a pixel that already holds
            // exactly c is not blended again.
            if (get(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))) != c)
                blend(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), c);
        }
        else
            fillCircle(x, y, thickness / 2, c);
    }
}

void Canvas::glow(float cx, float cy, float r, Rgba c, float falloff)
{
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x)
        {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / r;
            if (d >= 1)
                continue;
            // Alpha falls from c.a at the centre to 0 at the rim: with falloff 2 and c.a 140, a
            // pixel halfway out gets 0.25 * 140 = 35.
            float a = std::pow(1 - d, falloff) * c.a;
            blend(x, y, Palette::withAlpha(c, static_cast<uint8_t>(a)));
        }
}

void Canvas::outline(Rgba c)
{
    // Only fully opaque pixels make the shape: glows and shadows around it get no rim of their own.
    Canvas copy = *this;
    // Testing against the copy keeps rim pixels set in this pass from counting as solid, so the
    // rim stays one pixel wide.
    auto solid = [&copy](int x, int y) { return copy.inside(x, y) && copy.get(x, y).a == 255; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (solid(x, y))
                continue;
            if (solid(x - 1, y) || solid(x + 1, y) || solid(x, y - 1) || solid(x, y + 1))
                set(x, y, c);
        }
}

void Canvas::bevel(Rgba light, Rgba dark)
{
    Canvas copy = *this;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba p = copy.get(x, y);
            if (p.a == 0)
                continue;
            // Edges are judged against the copy by any alpha above 0; a pixel open on both sides,
            // such as one in a stroke a single pixel wide, is left as it is.
            bool litEdge = !copy.opaque(x, y - 1) || !copy.opaque(x - 1, y);
            bool shadeEdge = !copy.opaque(x, y + 1) || !copy.opaque(x + 1, y);
            // The light or dark colour's own alpha sets how far the pixel moves toward it, and the
            // pixel keeps its alpha.
            if (litEdge && !shadeEdge)
                set(x, y, Palette::withAlpha(Palette::mix(p, light, light.a / 255.0f), p.a));
            else if (shadeEdge && !litEdge)
                set(x, y, Palette::withAlpha(Palette::mix(p, dark, dark.a / 255.0f), p.a));
        }
}

void Canvas::tint(Rgba c, float amount)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba p = get(x, y);
            if (p.a > 0)
                set(x, y, Palette::withAlpha(Palette::mix(p, c, amount), p.a));
        }
}

void Canvas::desaturate(float amount, float darken)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba p = get(x, y);
            if (p.a > 0)
                set(x, y, Palette::scale(Palette::desaturate(p, amount), darken));
        }
}

void Canvas::draw(const Canvas& src, int x, int y)
{
    // Blends src pixel by pixel, so transparent source pixels leave the target untouched and parts
    // outside either image are dropped.
    for (int j = 0; j < src.h; ++j)
        for (int i = 0; i < src.w; ++i)
            blend(x + i, y + j, src.get(i, j));
}

Canvas Canvas::mirrored() const
{
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.set(w - 1 - x, y, get(x, y));
    return out;
}

Canvas Canvas::crop(int x, int y, int cw, int ch) const
{
    // Source pixels outside this image come back clear, so a crop may reach past the edges.
    Canvas out(cw, ch);
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i)
            out.set(i, j, get(x + i, y + j));
    return out;
}

Canvas Canvas::scaled(int factor) const
{
    Canvas out(w * factor, h * factor);
    // Nearest neighbour: with factor 3, output column 7 reads source column 2.
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.set(x, y, get(x / factor, y / factor));
    return out;
}

Canvas Canvas::shrunk(int targetWidth, int targetHeight) const
{
    Canvas out(targetWidth, targetHeight);
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
        {
            // Each output pixel averages the source block it covers, at least one pixel wide: 90
            // columns shrunk to 30 give output column 4 the source columns 12 to 14.
            int sx0 = x * w / targetWidth;
            int sx1 = std::max(sx0 + 1, (x + 1) * w / targetWidth);
            int sy0 = y * h / targetHeight;
            int sy1 = std::max(sy0 + 1, (y + 1) * h / targetHeight);
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int j = sy0; j < sy1; ++j)
                for (int i = sx0; i < sx1; ++i)
                {
                    Rgba p = get(i, j);
                    // Colour is weighted by alpha so transparent pixels add no colour; alpha is
                    // the mean over the block, and a block with no alpha stays clear.
                    float pa = p.a / 255.0f;
                    r += p.r * pa;
                    g += p.g * pa;
                    b += p.b * pa;
                    a += pa;
                    ++n;
                }
            if (a > 0)
                out.set(x, y,
                        {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                         static_cast<uint8_t>(b / a), static_cast<uint8_t>(a / n * 255)});
        }
    return out;
}

bool Canvas::writePng(const std::string& path) const
{
    // The row stride is w * 4 bytes, matching the tightly packed pixel vector.
    return stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4) != 0;
}
} // namespace artgen
