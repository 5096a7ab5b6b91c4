#pragma once

#include "tessel/math/Color.h"
#include "tessel/math/Vector2.h"
#include "tessel/video/VertexFormat.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tessel::video
{
class Texture;
}

namespace tessel::gui
{
// A bitmap font read from the text form of a BMFont descriptor, and the layout of a string into
// one mesh of textured quads.
class BMFont
{
public:
    struct CharDescriptor
    {
        int16_t x = 0;
        int16_t y = 0;
        int16_t width = 0;
        int16_t height = 0;
        int16_t xOffset = 0;
        int16_t yOffset = 0;
        int16_t xAdvance = 0;
        int16_t page = 0;
    };

    struct KerningInfo
    {
        int32_t first = 0;
        int32_t second = 0;
        int16_t amount = 0;
    };

    // 16-bit indices address four vertices per glyph.
    static constexpr std::size_t MAX_GLYPHS = 16384;
    // The most chars and kernings a font may define, far above any real font's: a longer file is
    // refused whole.
    static constexpr std::size_t MAX_CHARS = 65536;
    static constexpr std::size_t MAX_KERNINGS = 262144;

    bool parseFont(const std::string& filename);
    // Text is UTF-8; code points the font lacks take no room.
    void getVertices(const std::string& text, const Color& color, const Vector2& anchor,
                     std::vector<uint16_t>& indices, std::vector<video::VertexPCT>& vertices) const;

    int16_t getLineHeight() const { return lineHeight; }
    int16_t getBase() const { return base; }
    int16_t getScaleW() const { return scaleW; }
    int16_t getScaleH() const { return scaleH; }
    int16_t getPages() const { return pages; }
    uint16_t getKernCount() const { return kernCount; }
    const std::map<int32_t, CharDescriptor>& getChars() const { return chars; }
    const std::map<std::pair<int32_t, int32_t>, KerningInfo>& getKernings() const { return kernings; }
    const std::string& getPageFile() const { return pageFile; }
    const std::shared_ptr<video::Texture>& getTexture() const { return texture; }

private:
    void parseLine(const std::string& line);

    int16_t lineHeight = 0;
    int16_t base = 0;
    int16_t scaleW = 0;
    int16_t scaleH = 0;
    int16_t pages = 0;
    int16_t outline = 0;
    uint16_t kernCount = 0;
    std::map<int32_t, CharDescriptor> chars;
    std::map<std::pair<int32_t, int32_t>, KerningInfo> kernings;
    // Only one page is drawn: the first "page" line's. Glyphs on other pages keep their advance.
    int32_t pageId = 0;
    bool pageSeen = false;
    std::string pageFile;
    std::shared_ptr<video::Texture> texture;

    // Fields a "char" or "kerning" line leaves out carry over from the previous line of its kind.
    CharDescriptor currentChar;
    KerningInfo currentKerning;
};
} // namespace tessel::gui
