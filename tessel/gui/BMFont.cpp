/*
 * Reads a BMFont descriptor in its text form and turns strings into textured quads. parseFont
 * loads the file, rejects the XML and binary forms, and hands each line to parseLine. parseLine
 * fills the glyph and kerning maps, the common metrics and the first page's file name, and the
 * texture for that page is then taken from the engine's cache. getVertices decodes UTF-8 text,
 * looks each code point up in the glyph map, lays quads out left to right with kerning, and then
 * shifts them by the anchor.
 */
#include "tessel/gui/BMFont.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"

#include <cstdlib>
#include <limits>

namespace tessel::gui
{
namespace
{
// Newline is left out because the file is already split into lines on it; looksLikeTextForm tests
// for it separately.
bool isSpace(char c)
{
    // A CR left by Windows line ends is white space, never part of a value.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// One line of the descriptor: a tag, then key=value words. A value in double quotes may contain
// spaces; it ends at a quote that is followed by white space or the end of the line, so that
// letter=""" (an unescaped quote) reads as one quote.
class LineReader
{
public:
    // The line is held by reference, so the reader must not outlive the string it reads.
    explicit LineReader(const std::string& text) : line(text) {}

    std::string word()
    {
        skipSpace();
        const std::size_t start = position;
        // A word stops at '=', so "id=65" yields the key "id" and leaves the reader on the '='.
        while (position < line.size() && !isSpace(line[position]) && line[position] != '=')
            ++position;
        return line.substr(start, position - start);
    }

    // Yields one key and value per call: after the tag, "id=65 x=3" gives ("id", "65") and then
    // ("x", "3"). A key without '=' gets an empty value, and false means the line is used up.
    bool next(std::string& key, std::string& value)
    {
        skipSpace();
        if (position >= line.size())
            return false;
        key = word();
        value.clear();
        // A bare "=value" yields an empty key, which matches no field in parseLine.
        if (position < line.size() && line[position] == '=')
        {
            ++position;
            value = readValue();
        }
        else if (key.empty())
        {
            ++position; // a stray "=" with no key
        }
        return true;
    }

private:
    std::string readValue()
    {
        if (position < line.size() && line[position] == '"')
        {
            const std::size_t start = ++position;
            for (std::size_t i = start; i < line.size(); ++i)
            {
                // For letter=""" the scan starts on the second quote, which is followed by a
                // quote, and stops at the third, which is followed by the end of the line, so the
                // value is a single quote character.
                if (line[i] == '"' && (i + 1 == line.size() || isSpace(line[i + 1])))
                {
                    position = i + 1;
                    return line.substr(start, i - start);
                }
            }
            position = line.size(); // unterminated: the rest of the line
            return line.substr(start);
        }
        // An unquoted value runs to the next white space and may itself contain '='.
        const std::size_t start = position;
        while (position < line.size() && !isSpace(line[position]))
            ++position;
        return line.substr(start, position - start);
    }

    void skipSpace()
    {
        while (position < line.size() && isSpace(line[position]))
            ++position;
    }

    const std::string& line;
    std::size_t position = 0;
};

// A whole decimal integer within the target's range; anything else leaves the target as it was.
template <typename T> void readInteger(const std::string& value, T& target)
{
    // Text longer than 20 characters, the length of the most negative long long, is refused
    // without parsing.
    if (value.empty() || value.size() > 20)
        return;
    char* end = nullptr;
    const long long parsed = std::strtoll(value.c_str(), &end, 10);
    // Every character must be used by the parse, so "12px" is refused; a value out of range, such
    // as 70000 for a uint16_t target, also keeps the old value.
    if (end != value.c_str() + value.size() || end == value.c_str())
        return;
    if (parsed < std::numeric_limits<T>::min() || parsed > std::numeric_limits<T>::max())
        return;
    target = static_cast<T>(parsed);
}

bool looksLikeTextForm(const std::string& contents)
{
    std::size_t first = contents.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (first < contents.size() && (isSpace(contents[first]) || contents[first] == '\n'))
        ++first;
    // Leading blank lines do not hide an XML file, because the first visible character decides.
    if (first < contents.size() && contents[first] == '<')
        return false;                          // the XML form
    // The binary check looks at the very first bytes of the file, without the skip above.
    return contents.compare(0, 3, "BMF") != 0; // the binary form
}

// The next code point of UTF-8 text, or -1 for a byte that starts no valid sequence (it is skipped).
int32_t nextCodePoint(const std::string& text, std::size_t& index)
{
    // The index moves past the lead byte at once, so a bad lead byte or a broken sequence costs
    // one byte, and the next call resumes at the byte after it.
    const auto lead = static_cast<unsigned char>(text[index++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    int32_t codePoint = 0;
    if ((lead & 0xE0) == 0xC0)
    {
        extra = 1;
        codePoint = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        extra = 2;
        codePoint = lead & 0x0F;
    }
    else if ((lead & 0xF8) == 0xF0)
    {
        extra = 3;
        codePoint = lead & 0x07;
    }
    else
    {
        return -1;
    }
    // A sequence cut short by the end of the text is refused instead of being read past the end.
    if (index + static_cast<std::size_t>(extra) > text.size())
        return -1;
    for (int i = 0; i < extra; ++i)
    {
        const auto continuation = static_cast<unsigned char>(text[index + static_cast<std::size_t>(i)]);
        if ((continuation & 0xC0) != 0x80)
            return -1;
        // For é (C3 A9), the lead byte gives 0x03 and the continuation adds 0x29, so (0x03 << 6) |
        // 0x29 = 0xE9, code point 233.
        codePoint = (codePoint << 6) | (continuation & 0x3F);
    }
    index += static_cast<std::size_t>(extra);
    return codePoint;
}

std::vector<int32_t> decodeUtf8(const std::string& text)
{
    std::vector<int32_t> codePoints;
    // Every code point takes at least one byte, so the byte count bounds the size of the result.
    codePoints.reserve(text.size());
    for (std::size_t index = 0; index < text.size();)
        codePoints.push_back(nextCodePoint(text, index));
    return codePoints;
}
} // namespace

bool BMFont::parseFont(const std::string& filename)
{
    std::string contents;
    const auto& fileSystem = theEngine().getFileSystem();
    if (!readDataFile(fileSystem.get(), filename, contents))
    {
        // Tells apart a file the file system cannot locate and one it found but could not read.
        if (!fileSystem || fileSystem->getPath(filename).empty())
            log("Failed to open font file %s: not found", filename.c_str());
        else
            log("Failed to open font file %s", filename.c_str());
        return false;
    }
    if (!looksLikeTextForm(contents))
    {
        log("Font file %s is not in the BMFont text form", filename.c_str());
        return false;
    }

    std::size_t start = 0;
    while (start < contents.size())
    {
        std::size_t end = contents.find('\n', start);
        if (end == std::string::npos)
            end = contents.size();
        parseLine(contents.substr(start, end - start));
        start = end + 1;
        // The limits are checked after every line, so an oversized file stops early, and both maps
        // are emptied so that no partial font remains.
        if (chars.size() > MAX_CHARS || kernings.size() > MAX_KERNINGS)
        {
            log("Font file %s: more than %s chars or %s kernings, the most a font may hold; not loaded",
                filename.c_str(), groupDigits(MAX_CHARS).c_str(), groupDigits(MAX_KERNINGS).c_str());
            chars.clear();
            kernings.clear();
            return false;
        }
    }

    if (pageSeen)
    {
        // Only the first page line is used; an empty name from getContainedName loads no texture.
        const std::string page = FileSystem::getContainedName(pageFile, "Font file " + filename);
        const auto& cache = theEngine().getCache();
        if (cache && !page.empty())
            texture = cache->getTexture(page, false, true);
    }
    if (texture)
        kernCount = static_cast<uint16_t>(kernings.size() & 0xFFFF);
    // A font whose texture did not load still counts as parsed.
    return true;
}

void BMFont::parseLine(const std::string& line)
{
    LineReader reader(line);
    const std::string tag = reader.word();
    std::string key;
    std::string value;

    if (tag == "page")
    {
        // Each page line starts from id 0, so a page line without an id names page 0.
        int32_t id = 0;
        std::string file;
        while (reader.next(key, value))
        {
            if (key == "id")
                readInteger(value, id);
            else if (key == "file")
                file = value;
        }
        if (!pageSeen)
        {
            pageSeen = true;
            pageId = id;
            pageFile = file;
        }
    }
    else if (tag == "common")
    {
        while (reader.next(key, value))
        {
            if (key == "lineHeight")
                readInteger(value, lineHeight);
            else if (key == "base")
                readInteger(value, base);
            else if (key == "scaleW")
                readInteger(value, scaleW);
            else if (key == "scaleH")
                readInteger(value, scaleH);
            else if (key == "pages")
                readInteger(value, pages);
            else if (key == "outline")
                readInteger(value, outline);
        }
    }
    else if (tag == "char")
    {
        // The id resets on every line, but currentChar is a member, so a char line that leaves
        // out, say, width keeps the width of the char line before it.
        int32_t id = 0;
        while (reader.next(key, value))
        {
            if (key == "id")
                readInteger(value, id);
            else if (key == "x")
                readInteger(value, currentChar.x);
            else if (key == "y")
                readInteger(value, currentChar.y);
            else if (key == "width")
                readInteger(value, currentChar.width);
            else if (key == "height")
                readInteger(value, currentChar.height);
            else if (key == "xoffset")
                readInteger(value, currentChar.xOffset);
            else if (key == "yoffset")
                readInteger(value, currentChar.yOffset);
            else if (key == "xadvance")
                readInteger(value, currentChar.xAdvance);
            else if (key == "page")
                readInteger(value, currentChar.page);
        }
        chars.emplace(id, currentChar); // a repeated id keeps its first definition
    }
    else if (tag == "kernings")
    {
        while (reader.next(key, value))
            if (key == "count")
                readInteger(value, kernCount);
    }
    else if (tag == "kerning")
    {
        while (reader.next(key, value))
        {
            if (key == "first")
                readInteger(value, currentKerning.first);
            else if (key == "second")
                readInteger(value, currentKerning.second);
            else if (key == "amount")
                readInteger(value, currentKerning.amount);
        }
        // Unlike chars, a repeated kerning pair takes its last definition; currentKerning carries
        // omitted fields over from the previous kerning line, as currentChar does.
        kernings[{currentKerning.first, currentKerning.second}] = currentKerning;
    }
}

void BMFont::getVertices(const std::string& text, const Color& color, const Vector2& anchor,
                         std::vector<uint16_t>& indices, std::vector<video::VertexPCT>& vertices) const
{
    indices.clear();
    vertices.clear();
    const std::vector<int32_t> codePoints = decodeUtf8(text);
    // The reservation is capped at MAX_GLYPHS quads, the most this method emits.
    const std::size_t quadLimit = std::min(codePoints.size(), MAX_GLYPHS);
    indices.reserve(quadLimit * 6);
    vertices.reserve(quadLimit * 4);

    // A font without a texture size lays out positions all the same; its coordinates stay 0.
    const float textureWidth =
        scaleW > 0 ? static_cast<float>(scaleW) : std::numeric_limits<float>::infinity();
    const float textureHeight =
        scaleH > 0 ? static_cast<float>(scaleH) : std::numeric_limits<float>::infinity();
    // anchor.y runs from 0, where glyph tops sit at lineHeight, to 1, where they sit at 0: with
    // lineHeight 32 and anchor.y 0.5 the top is 16. Positions are y up, so a glyph's bottom lies
    // below its top.
    const float top = (1.0F - anchor.y) * static_cast<float>(lineHeight);
    float cursor = 0.0F;

    for (std::size_t i = 0; i < codePoints.size(); ++i)
    {
        const auto found = chars.find(codePoints[i]);
        // A code point with no glyph neither draws a quad nor moves the cursor.
        if (found == chars.end())
            continue;
        const CharDescriptor& glyph = found->second;

        // Glyphs on another page, and glyphs past the quad limit, get no quad but still move the
        // cursor.
        if (glyph.page == pageId && vertices.size() < MAX_GLYPHS * 4)
        {
            const auto n = static_cast<uint16_t>(vertices.size());
            // The vertices go top-left, top-right, bottom-left, bottom-right, so 0-1-2 and 1-3-2
            // are the two triangles of the quad.
            for (const uint16_t offset : {0, 1, 2, 1, 3, 2})
                indices.push_back(static_cast<uint16_t>(n + offset));

            const float left = static_cast<float>(glyph.x) / textureWidth;
            const float right = static_cast<float>(glyph.x + glyph.width) / textureWidth;
            const float upper = static_cast<float>(glyph.y) / textureHeight;
            const float lower = static_cast<float>(glyph.y + glyph.height) / textureHeight;
            const float x0 = static_cast<float>(glyph.xOffset) + cursor;
            const float x1 = x0 + static_cast<float>(glyph.width);
            const float y0 = top - static_cast<float>(glyph.yOffset);
            const float y1 = y0 - static_cast<float>(glyph.height);
            vertices.push_back({Vector3(x0, y0, 0.0F), color, Vector2(left, upper)});
            vertices.push_back({Vector3(x1, y0, 0.0F), color, Vector2(right, upper)});
            vertices.push_back({Vector3(x0, y1, 0.0F), color, Vector2(left, lower)});
            vertices.push_back({Vector3(x1, y1, 0.0F), color, Vector2(right, lower)});
        }

        // The kerning between this code point and the next is added before this glyph's advance,
        // and the last code point is paired with 0. Example: A with xAdvance 10 and an (A, V)
        // amount of -2 puts V at 8.
        if (codePoints.size() > 1)
        {
            const int32_t nextCode = i + 1 < codePoints.size() ? codePoints[i + 1] : 0;
            const auto kerning = kernings.find({codePoints[i], nextCode});
            if (kerning != kernings.end())
                cursor += static_cast<float>(kerning->second.amount);
        }
        cursor += static_cast<float>(glyph.xAdvance);
    }

    // The full width is known only after layout: anchor.x 0.5 over a width of 40 moves every
    // vertex left by 20, centring the line on the origin.
    const float shift = anchor.x * cursor;
    for (auto& vertex : vertices)
        vertex.position.x -= shift;
}
} // namespace tessel::gui
