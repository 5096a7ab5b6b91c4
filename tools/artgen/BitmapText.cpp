/*
 * Reads a text-form BMFont description and its page image, then draws centred, tinted, scaled
 * strings from it. load fills the glyph, kerning and line-height tables line by line and copies
 * the page picture into a Canvas. draw measures the string with those tables first and then copies
 * each glyph's pixels from the page, so load must succeed before draw shows anything.
 */
#include "BitmapText.h"

#include <stb/stb_image.h>

#include <fstream>
#include <sstream>

namespace artgen
{
bool BitmapText::load(const std::string& folder, const std::string& fntName)
{
    std::ifstream in(folder + "/" + fntName);
    if (!in)
        return false;
    std::string pageFile;
    // Each line is a tag followed by key=value words; words without '=' are skipped and a later
    // duplicate key wins.
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        std::map<std::string, std::string> values;
        for (std::string word; words >> word;)
        {
            size_t eq = word.find('=');
            if (eq != std::string::npos)
                values[word.substr(0, eq)] = word.substr(eq + 1);
        }
        // A key that is missing reads as 0.
        auto number = [&](const char* key) { return values.count(key) ? std::stoi(values[key]) : 0; };
        if (tag == "common")
            lineHeight = number("lineHeight");
        else if (tag == "page")
        {
            pageFile = values["file"];
            // A quoted name like "page.png" loses its first and last characters.
            if (pageFile.size() >= 2 && pageFile.front() == '"')
                pageFile = pageFile.substr(1, pageFile.size() - 2);
        }
        else if (tag == "char")
            glyphs[number("id")] = {number("x"),       number("y"),       number("width"),   number("height"),
                                    number("xoffset"), number("yoffset"), number("xadvance")};
        else if (tag == "kerning")
            kernings[{number("first"), number("second")}] = number("amount");
    }
    int w = 0, h = 0, channels = 0;
    // Asking stb_image for 4 channels gives RGBA bytes whatever the file holds, which matches the
    // Canvas layout copied below.
    unsigned char* pixels = stbi_load((folder + "/" + pageFile).c_str(), &w, &h, &channels, 4);
    if (!pixels)
        return false;
    page = Canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
            page.set(x, y, {p[0], p[1], p[2], p[3]});
        }
    stbi_image_free(pixels);
    return true;
}

void BitmapText::draw(Canvas& target, const std::string& text, int cx, int cy, Rgba color, float scale) const
{
    int width = 0;
    // The first pass sums advances plus the kerning with the following character (0 after the
    // last) to get the unscaled width; characters with no glyph add nothing.
    for (size_t i = 0; i < text.size(); ++i)
    {
        auto g = glyphs.find(text[i]);
        if (g == glyphs.end())
            continue;
        width += g->second.xAdvance;
        auto k = kernings.find({text[i], i + 1 < text.size() ? text[i + 1] : 0});
        if (k != kernings.end())
            width += k->second;
    }
    // Centring: a string 40 pixels wide at scale 2 around cx = 100 starts at 100 - 40 = 60.
    float cursor = cx - width * scale / 2;
    float top = cy - lineHeight * scale / 2;
    for (size_t i = 0; i < text.size(); ++i)
    {
        auto found = glyphs.find(text[i]);
        if (found == glyphs.end())
            continue;
        const Glyph& g = found->second;
        int gw = static_cast<int>(g.width * scale);
        int gh = static_cast<int>(g.height * scale);
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x)
            {
                // Nearest sampling: each target pixel maps back to page pixel x / scale, so at
                // scale 2 target columns 0 and 1 both read page column 0.
                Rgba p = page.get(g.x + static_cast<int>(x / scale), g.y + static_cast<int>(y / scale));
                // Each channel is multiplied by the colour's, e.g. 200 * 128 / 255 = 100.
                Rgba tinted{
                    static_cast<uint8_t>(p.r * color.r / 255), static_cast<uint8_t>(p.g * color.g / 255),
                    static_cast<uint8_t>(p.b * color.b / 255), static_cast<uint8_t>(p.a * color.a / 255)};
                target.blend(static_cast<int>(cursor + g.xOffset * scale) + x,
                             static_cast<int>(top + g.yOffset * scale) + y, tinted);
            }
        auto k = kernings.find({text[i], i + 1 < text.size() ? text[i + 1] : 0});
        cursor += (g.xAdvance + (k != kernings.end() ? k->second : 0)) * scale;
    }
}
} // namespace artgen
