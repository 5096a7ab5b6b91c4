/*
 * Writes the picture of one palette tile as a file and reports its size or what went wrong. A
 * plain picture with no overlay is copied byte for byte once its header decodes. A sprite-sheet
 * frame is rebuilt at its untrimmed size from the sheet's image, and an overlay is composited on
 * top. The resulting pixels are then encoded as an RGBA PNG. Every failure is reported through the
 * problem text in Written, and ok stays false.
 */
#include "PictureCutter.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SpriteSheet.h"
#include "tessel/video/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>

namespace TiledPalette
{
namespace
{
bool isSheet(const std::string& name)
{
    // Longer than five characters, so a name that is only ".json" is not taken for a sheet.
    return name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0;
}

std::string pathOf(const std::string& name)
{
    const auto& fileSystem = tessel::theEngine().getFileSystem();
    // Empty when the engine has no file system, and copyWhole reports that as an unreadable
    // picture.
    return fileSystem ? fileSystem->getPath(name) : std::string();
}

uint8_t channel(unsigned colour, int shift)
{
    // With the tint laid out as 0xRRGGBBAA, shift 24 gives red and shift 0 gives alpha.
    return static_cast<uint8_t>((colour >> shift) & 0xFFU);
}
} // namespace

PictureCutter::Written PictureCutter::write(const PictureSource& source, const std::string& path)
{
    // Plain pictures skip decoding and encoding, so their bytes reach the palette unchanged.
    if (!isSheet(source.picture) && source.overlay.empty())
        return copyWhole(source.picture, path);

    Written written;
    Pixels pixels;
    const bool cut = isSheet(source.picture) ? cutFrame(source.picture, source.frame, pixels, written.problem)
                                             : decode(source.picture, pixels, written.problem);
    if (!cut)
        return written;
    if (!source.overlay.empty())
    {
        Pixels overlay;
        if (!decode(source.overlay, overlay, written.problem))
            return written;
        drawOver(pixels, overlay, source.overlayTint);
    }
    // Four channels per pixel, with rows of width × 4 bytes and no padding.
    if (!stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(), pixels.width * 4))
    {
        written.problem = "cannot write " + path;
        return written;
    }
    written.ok = true;
    written.width = pixels.width;
    written.height = pixels.height;
    return written;
}

PictureCutter::Written PictureCutter::copyWhole(const std::string& picture, const std::string& path)
{
    Written written;
    std::string bytes;
    const std::string found = pathOf(picture);
    if (found.empty() || !tessel::readWholeFile(found, bytes))
    {
        written.problem = "cannot read the picture " + picture;
        return written;
    }
    int channels = 0;
    // Only the header is read here, to learn the size and to refuse files that stb cannot
    // recognise.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                               &written.width, &written.height, &channels))
    {
        written.problem = picture + " is not a picture";
        return written;
    }
    if (!tessel::writeWholeFile(path, bytes, &written.problem))
        return written;
    written.ok = true;
    return written;
}

bool PictureCutter::cutFrame(const std::string& sheet, int frame, Pixels& pixels, std::string& problem)
{
    const auto loaded = tessel::scene::SpriteSheet::load(sheet);
    // A sheet that fails to load and an out-of-range frame give the same problem text.
    if (!loaded || frame < 0 || static_cast<std::size_t>(frame) >= loaded->getFrames().size())
    {
        problem = "the sprite sheet " + sheet + " has no frame " + std::to_string(frame);
        return false;
    }
    const auto& wanted = loaded->getFrames()[static_cast<std::size_t>(frame)];
    // Rotated frames are refused because the copy below reads the rectangle row by row, unrotated.
    if (wanted.rotated)
    {
        problem = "frame " + std::to_string(frame) + " of " + sheet + " is stored rotated";
        return false;
    }
    Pixels image;
    if (!decode(loaded->getImageFilename(), image, problem))
        return false;

    // The untrimmed picture, with the stored texels where the trim put them.
    pixels.width = static_cast<int>(wanted.sourceSize.width);
    pixels.height = static_cast<int>(wanted.sourceSize.height);
    // Texels that nothing is copied into stay zero, which is fully transparent, where trimming
    // removed the frame's borders.
    pixels.rgba.assign(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4,
                       0);
    const int left = static_cast<int>(wanted.rectangle.x);
    const int top = static_cast<int>(wanted.rectangle.y);
    const int intoX = static_cast<int>(wanted.offset.x);
    const int intoY = static_cast<int>(wanted.offset.y);
    // For example, a frame stored at (10, 20) in the sheet with offset (5, 2) puts the sheet's
    // texel (10, 20) at (5, 2) of the untrimmed picture. Texels that fall outside either image are
    // skipped rather than written.
    for (int y = 0; y < static_cast<int>(wanted.rectangle.height); ++y)
        for (int x = 0; x < static_cast<int>(wanted.rectangle.width); ++x)
        {
            const int fromX = left + x;
            const int fromY = top + y;
            const int toX = intoX + x;
            const int toY = intoY + y;
            if (fromX < 0 || fromY < 0 || fromX >= image.width || fromY >= image.height || toX < 0 ||
                toY < 0 || toX >= pixels.width || toY >= pixels.height)
                continue;
            std::copy_n(&image.rgba[(static_cast<std::size_t>(fromY) * image.width + fromX) * 4], 4,
                        &pixels.rgba[(static_cast<std::size_t>(toY) * pixels.width + toX) * 4]);
        }
    return true;
}

bool PictureCutter::decode(const std::string& picture, Pixels& pixels, std::string& problem)
{
    tessel::video::Image image;
    if (!image.initFromFile(picture))
    {
        problem = "cannot read the picture " + picture;
        return false;
    }
    pixels.width = static_cast<int>(image.getSize().width);
    pixels.height = static_cast<int>(image.getSize().height);
    // The rest of the class reads this data as four bytes per pixel, width × height of them.
    pixels.rgba = image.getData();
    return true;
}

// Centred across the base and on its upper half, the overlay's colour multiplied by the tint.
void PictureCutter::drawOver(Pixels& base, const Pixels& top, unsigned tint)
{
    // For example, a 32 × 32 overlay on a 64 × 64 base gives left 16 and upper 16 − 16 = 0, so the
    // overlay's centre sits a quarter of the way down; any part outside the base is clipped.
    const int left = (base.width - top.width) / 2;
    const int upper = base.height / 4 - top.height / 2;
    const int tintChannels[4] = {channel(tint, 24), channel(tint, 16), channel(tint, 8), channel(tint, 0)};
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x)
        {
            const int toX = left + x;
            const int toY = upper + y;
            if (toX < 0 || toY < 0 || toX >= base.width || toY >= base.height)
                continue;
            const uint8_t* from = &top.rgba[(static_cast<std::size_t>(y) * top.width + x) * 4];
            uint8_t* to = &base.rgba[(static_cast<std::size_t>(toY) * base.width + toX) * 4];
            // The overlay's alpha scaled by the tint's alpha, with integer division truncating:
            // 200 × 128 / 255 gives 100.
            const int alpha = from[3] * tintChannels[3] / 255;
            for (int c = 0; c < 3; ++c)
            {
                const int colour = from[c] * tintChannels[c] / 255;
                // Source-over blending: at alpha 255 the tinted overlay replaces the base, and at
                // alpha 0 the base stays as it was.
                to[c] = static_cast<uint8_t>((colour * alpha + to[c] * (255 - alpha)) / 255);
            }
            // The base's coverage fills whatever the overlay leaves: alpha 128 over a base alpha
            // of 255 gives 128 + 255 × 127 / 255 = 255.
            to[3] = static_cast<uint8_t>(alpha + to[3] * (255 - alpha) / 255);
        }
}
} // namespace TiledPalette
