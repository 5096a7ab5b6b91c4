/*
 * Builds the text of a Tiled .tsx tileset by string concatenation: the helpers escape text and
 * format attributes and property lines, and text() joins them into one tileset element holding a
 * tile element per palette tile. The tileset's tile size is the largest width and the largest
 * height among the given picture sizes, and sizes is read by tile position, so it needs an entry
 * for every entry of group.tiles.
 */
#include "TilesetFile.h"

#include <algorithm>

namespace TiledPalette
{
namespace
{
// Replaces the four characters & < > and " with entities and copies every other character as is;
// attribute values are always written in double quotes, so apostrophes need no escaping.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text)
    {
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string attribute(const char* name, const std::string& value)
{
    return std::string(" ") + name + "=\"" + escaped(value) + "\"";
}

std::string attribute(const char* name, int value)
{
    return attribute(name, std::to_string(value));
}

std::string propertyLine(const TileProperty& property)
{
    std::string line = "    <property" + attribute("name", property.name);
    // The type attribute is left out for string properties, as string is the default type in a
    // .tsx file.
    if (property.type != "string")
        line += attribute("type", property.type);
    return line + attribute("value", property.value) + "/>\n";
}
} // namespace

std::string TilesetFile::text(const PaletteGroup& group, const std::vector<Size>& sizes)
{
    // Starts at 0 by 0, so an empty sizes gives tilewidth and tileheight 0; sizes 32x16 and 24x48
    // give 32x48, the two maxima taken separately.
    Size largest;
    for (const Size& size : sizes)
    {
        largest.width = std::max(largest.width, size.width);
        largest.height = std::max(largest.height, size.height);
    }

    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text += "<tileset version=\"1.8\" tiledversion=\"1.8.2\"" + attribute("name", group.name) +
            attribute("tilewidth", largest.width) + attribute("tileheight", largest.height) +
            attribute("tilecount", static_cast<int>(group.tiles.size())) +
            " columns=\"0\" objectalignment=\"bottomleft\">\n";
    text += " <grid orientation=\"orthogonal\" width=\"1\" height=\"1\"/>\n";
    for (std::size_t i = 0; i < group.tiles.size(); ++i)
    {
        const PaletteTile& tile = group.tiles[i];
        text += " <tile" + attribute("id", tile.id) + attribute("type", tile.type) + ">\n";
        text += "  <properties>\n";
        for (const TileProperty& property : tile.properties)
            text += propertyLine(property);
        text += "  </properties>\n";
        // The source path is relative to the .tsx file, pointing into the images folder beside it.
        text += "  <image" + attribute("width", sizes[i].width) + attribute("height", sizes[i].height) +
                attribute("source", "images/" + tile.imageName) + "/>\n";
        text += " </tile>\n";
    }
    return text + "</tileset>\n";
}
} // namespace TiledPalette
