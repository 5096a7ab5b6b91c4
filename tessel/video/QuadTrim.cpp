#include "tessel/video/QuadTrim.h"

#include "tessel/video/AlphaCoverage.h"

#include <algorithm>
#include <cmath>

namespace tessel::video
{
namespace
{
// Cutting costs vertices; a quad is cut only when it saves at least this much of its area.
constexpr float WORTHWHILE_SAVING = 0.1F;
// A turn below this (as a share of the scale) leaves a quad's edges where an unturned one has them.
constexpr float NO_TURN = 1e-6F;

using Band = AlphaCoverage::Band;

// The quad as its picture lays on it: texel (u, v) sits at p0 + s (p1 - p0) + t (p2 - p0), the
// sides lying along x and y. Points on the quad's sides get exactly the sides' coordinates, so the
// pieces' outer edges lie on the very lines the whole quad's edges do.
struct QuadMap
{
    const VertexPCT* quad;
    Size2 texels;
    bool uAlongS; // the picture's u runs from vertex 0 to vertex 1

    VertexPCT at(float u, float v) const
    {
        const float c0u = quad[0].texCoord.x * texels.width;
        const float c0v = quad[0].texCoord.y * texels.height;
        const float c1 = uAlongS ? quad[1].texCoord.x * texels.width : quad[1].texCoord.y * texels.height;
        const float c2 = uAlongS ? quad[2].texCoord.y * texels.height : quad[2].texCoord.x * texels.width;
        const float s = uAlongS ? (u - c0u) / (c1 - c0u) : (v - c0v) / (c1 - c0v);
        const float t = uAlongS ? (v - c0v) / (c2 - c0v) : (u - c0u) / (c2 - c0u);
        const Vector3& p0 = quad[0].position;
        const float x1 = quad[1].position.x;
        const float y2 = quad[2].position.y;
        VertexPCT vertex = quad[0];
        vertex.position =
            Vector3(s == 1.0F ? x1 : p0.x + (x1 - p0.x) * s, t == 1.0F ? y2 : p0.y + (y2 - p0.y) * t, p0.z);
        vertex.texCoord = Vector2(u / texels.width, v / texels.height);
        return vertex;
    }
};

// A quad the pieces can stand in for exactly: one colour, one depth, its sides along x and y (vertex
// 1 beside vertex 0, vertex 2 below it), its picture's axes along its sides, and placed by a matrix
// that keeps x and y apart, so that its edges stay on whole lines of the target.
bool isCuttableQuad(const VertexPCT (&quad)[4], const Matrix4& matrix, bool& uAlongS)
{
    for (const VertexPCT& vertex : quad)
        if (vertex.color != quad[0].color || vertex.position.z != quad[0].position.z)
            return false;
    const Vector3& p0 = quad[0].position;
    const Vector3& p1 = quad[1].position;
    const Vector3& p2 = quad[2].position;
    const Vector3& p3 = quad[3].position;
    if (p1.y != p0.y || p2.x != p0.x || p3.x != p1.x || p3.y != p2.y || p1.x == p0.x || p2.y == p0.y)
        return false;
    // Turns by a rounding's worth (a node's angle of 0 built from sines and cosines) still count as
    // none: they move an edge by far less than the device's sub-pixel step.
    const float straight = NO_TURN * std::max(std::fabs(matrix.m[0]), std::fabs(matrix.m[5]));
    if (std::fabs(matrix.m[1]) > straight || std::fabs(matrix.m[4]) > straight || matrix.m[3] != 0.0F ||
        matrix.m[7] != 0.0F)
        return false;
    const Vector2& c0 = quad[0].texCoord;
    const Vector2& c1 = quad[1].texCoord;
    const Vector2& c2 = quad[2].texCoord;
    const Vector2& c3 = quad[3].texCoord;
    if (c0 + c3 != c1 + c2)
        return false;
    const Vector2 along1 = c1 - c0;
    const Vector2 along2 = c2 - c0;
    if (along1.y == 0.0F && along2.x == 0.0F && along1.x != 0.0F && along2.y != 0.0F)
        uAlongS = true;
    else if (along1.x == 0.0F && along2.y == 0.0F && along1.y != 0.0F && along2.x != 0.0F)
        uAlongS = false;
    else
        return false;
    return true;
}

// The last mip level the draw's samples may reach: trilinear filtering reads the two levels around
// log2 of the texels per pixel; one more covers the device's rounding of that figure.
bool lastSampledLevel(const VertexPCT (&quad)[4], const Size2& texels, const Matrix4& matrix,
                      const Size2& targetSize, uint32_t& level)
{
    Vector2 pixel[3];
    for (int i = 0; i < 3; ++i)
    {
        const Vector4 clip = matrix.transformPoint(quad[i].position);
        if (clip.w <= 0.0F)
            return false;
        pixel[i] =
            Vector2(clip.x / clip.w * 0.5F * targetSize.width, clip.y / clip.w * 0.5F * targetSize.height);
    }
    const Vector2 e1 = pixel[1] - pixel[0];
    const Vector2 e2 = pixel[2] - pixel[0];
    const float determinant = e1.x * e2.y - e1.y * e2.x;
    if (!(std::fabs(determinant) > 1e-6F))
        return false;
    const Vector2 f1((quad[1].texCoord.x - quad[0].texCoord.x) * texels.width,
                     (quad[1].texCoord.y - quad[0].texCoord.y) * texels.height);
    const Vector2 f2((quad[2].texCoord.x - quad[0].texCoord.x) * texels.width,
                     (quad[2].texCoord.y - quad[0].texCoord.y) * texels.height);
    // Texels per pixel step in x and in y: [f1 f2] times the inverse of [e1 e2].
    const Vector2 perX = (f1 * e2.y - f2 * e1.y) * (1.0F / determinant);
    const Vector2 perY = (f2 * e1.x - f1 * e2.x) * (1.0F / determinant);
    const float rho = std::max(std::hypot(perX.x, perX.y), std::hypot(perY.x, perY.y));
    if (!std::isfinite(rho))
        return false;
    const float lod = rho > 0.0F ? std::log2(rho) : -1.0F;
    // Well magnified, only the full-size level is read.
    if (lod < -0.5F)
        level = 0;
    else
        level = lod <= 0.0F ? 1U : static_cast<uint32_t>(std::min(lod, 30.0F)) + 2U;
    return true;
}

// The points along one edge of a band: its own ends and the ends of the band it meets there that
// fall between them, so that both bands have a vertex wherever either has one.
std::vector<float> edgePoints(const Band& band, const Band* neighbour)
{
    std::vector<float> points{band.from, band.to};
    if (neighbour)
        for (const float point : {neighbour->from, neighbour->to})
            if (point > band.from && point < band.to)
                points.push_back(point);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}
} // namespace

bool QuadTrim::cut(const VertexPCT (&quad)[4], const AlphaCoverage& coverage, const Size2& textureSize,
                   const Matrix4& matrix, const Size2& targetSize, std::vector<VertexPCT>& vertices,
                   std::vector<uint16_t>& indices)
{
    bool uAlongS = true;
    uint32_t level = 0;
    if (!coverage.isKnown() || !isCuttableQuad(quad, matrix, uAlongS) ||
        !lastSampledLevel(quad, textureSize, matrix, targetSize, level))
        return false;
    float u0 = textureSize.width;
    float u1 = 0.0F;
    float v0 = textureSize.height;
    float v1 = 0.0F;
    for (const VertexPCT& vertex : quad)
    {
        u0 = std::min(u0, vertex.texCoord.x * textureSize.width);
        u1 = std::max(u1, vertex.texCoord.x * textureSize.width);
        v0 = std::min(v0, vertex.texCoord.y * textureSize.height);
        v1 = std::max(v1, vertex.texCoord.y * textureSize.height);
    }
    // Only a quad inside its picture: clamped samples beyond the edges repeat the edge texels.
    if (!(u0 >= 0.0F && v0 >= 0.0F && u1 <= textureSize.width && v1 <= textureSize.height && u0 < u1 &&
          v0 < v1))
        return false;

    const AlphaCoverage::Bands& found = coverage.findBands(u0, u1, v0, v1, level);
    if (found.kept > (1.0F - WORTHWHILE_SAVING) * (u1 - u0) * (v1 - v0))
        return false;
    const bool alongRows = found.alongRows;
    const std::vector<Band>& bands = found.bands;

    const QuadMap map{quad, textureSize, uAlongS};
    const auto vertexAt = [&](float along, float across)
    { return alongRows ? map.at(across, along) : map.at(along, across); };
    vertices.clear();
    indices.clear();
    for (std::size_t i = 0; i < bands.size(); ++i)
    {
        const Band& band = bands[i];
        const bool meetsPrevious = i > 0 && bands[i - 1].end == band.start;
        const bool meetsNext = i + 1 < bands.size() && bands[i + 1].start == band.end;
        const auto first = edgePoints(band, meetsPrevious ? &bands[i - 1] : nullptr);
        const auto second = edgePoints(band, meetsNext ? &bands[i + 1] : nullptr);
        const auto base = static_cast<uint16_t>(vertices.size());
        for (const float across : first)
            vertices.push_back(vertexAt(band.start, across));
        for (const float across : second)
            vertices.push_back(vertexAt(band.end, across));
        // A strip between the two edges, always stepping along the edge whose next point is nearer.
        const auto secondBase = static_cast<uint16_t>(base + first.size());
        std::size_t a = 0;
        std::size_t b = 0;
        while (a + 1 < first.size() || b + 1 < second.size())
        {
            const bool stepFirst =
                b + 1 >= second.size() || (a + 1 < first.size() && first[a + 1] <= second[b + 1]);
            if (stepFirst)
            {
                indices.insert(indices.end(),
                               {static_cast<uint16_t>(base + a), static_cast<uint16_t>(base + a + 1),
                                static_cast<uint16_t>(secondBase + b)});
                ++a;
            }
            else
            {
                indices.insert(indices.end(),
                               {static_cast<uint16_t>(base + a), static_cast<uint16_t>(secondBase + b + 1),
                                static_cast<uint16_t>(secondBase + b)});
                ++b;
            }
        }
    }
    return true;
}
} // namespace tessel::video
