/*
 * Collects finished pictures and packed sprite sheets in memory, then writes them to a folder.
 * addSheet lays equal-sized frames out in a grid on one new canvas, builds a JSON description of
 * each frame's rectangle and pivot, and adds that canvas as an ordinary picture, so writeAll
 * writes the sheet image along with the other pictures. writeAll first encodes all pictures as PNG
 * on two threads, then writes each sheet's JSON text, and it reports every failed file instead of
 * stopping at the first.
 */
#include "AssetSet.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

namespace artgen
{
namespace
{
// Sheets stay within this width so every driver can hold them as one texture.
constexpr int MAX_SHEET_WIDTH = 2048;

// Emits key: {"w": w, "h": h}; each frame's sourceSize and the meta size both use it.
void writeSize(rapidjson::PrettyWriter<rapidjson::StringBuffer>& out, const char* key, int w, int h)
{
    out.Key(key);
    out.StartObject();
    out.Key("w");
    out.Int(w);
    out.Key("h");
    out.Int(h);
    out.EndObject();
}
} // namespace

void AssetSet::addPicture(const std::string& name, Canvas canvas)
{
    pictureList.push_back({name, std::move(canvas)});
}

void AssetSet::addSheet(const std::string& baseName, const std::vector<Canvas>& frames, float pivotX,
                        float pivotY)
{
    // With no frames nothing is added, neither JSON nor picture; the first frame's size stands for
    // all of them.
    if (frames.empty())
        return;
    int fw = frames[0].width();
    int fh = frames[0].height();
    // Uses as many columns as fit in MAX_SHEET_WIDTH, never more than there are frames and never
    // fewer than one. Example: 8 frames 300 wide give min(8, 2048 / 300 = 6) = 6 columns and (8 +
    // 5) / 6 = 2 rows, an image 1800 pixels wide.
    int columns = std::max(1, std::min(static_cast<int>(frames.size()), MAX_SHEET_WIDTH / fw));
    int rows = (static_cast<int>(frames.size()) + columns - 1) / columns;
    Canvas image(columns * fw, rows * fh);

    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
    out.StartObject();
    out.Key("frames");
    out.StartArray();
    for (size_t i = 0; i < frames.size(); ++i)
    {
        // Frames fill rows left to right; with the 6 columns above, frame 7 lands at x = (7 % 6) *
        // 300 = 300, y = 1 * fh.
        int x = static_cast<int>(i % columns) * fw;
        int y = static_cast<int>(i / columns) * fh;
        image.draw(frames[i], x, y);
        out.StartObject();
        out.Key("filename");
        // Frame names are baseName/index, counting from 0.
        out.String((baseName + "/" + std::to_string(i)).c_str());
        out.Key("frame");
        out.StartObject();
        out.Key("x");
        out.Int(x);
        out.Key("y");
        out.Int(y);
        out.Key("w");
        out.Int(fw);
        out.Key("h");
        out.Int(fh);
        out.EndObject();
        out.Key("rotated");
        out.Bool(false);
        out.Key("trimmed");
        out.Bool(false);
        out.Key("spriteSourceSize");
        out.StartObject();
        out.Key("x");
        out.Int(0);
        out.Key("y");
        out.Int(0);
        out.Key("w");
        out.Int(fw);
        out.Key("h");
        out.Int(fh);
        out.EndObject();
        writeSize(out, "sourceSize", fw, fh);
        out.Key("pivot");
        out.StartObject();
        out.Key("x");
        out.Double(pivotX);
        out.Key("y");
        out.Double(pivotY);
        out.EndObject();
        out.EndObject();
    }
    out.EndArray();
    out.Key("meta");
    out.StartObject();
    out.Key("app");
    out.String("artgen");
    out.Key("image");
    out.String((baseName + ".png").c_str());
    out.Key("format");
    out.String("RGBA8888");
    writeSize(out, "size", image.width(), image.height());
    out.Key("scale");
    out.String("1");
    out.EndObject();
    out.EndObject();

    // The packed image is added as a picture under the same name that meta.image in the JSON
    // points at, so writeAll writes both.
    sheetList.push_back({baseName + ".json", baseName + ".png", buffer.GetString()});
    addPicture(baseName + ".png", std::move(image));
}

bool AssetSet::writeAll(const std::string& folder) const
{
    // Compressing the pictures is most of a run, so two workers share them; each picture is still written by
    // one of them alone, so the files come out the same whatever the order.
    std::vector<char> written(pictureList.size(), 0);
    // Each worker takes the next unclaimed index from this counter, so no index is handed out
    // twice; written is filled by index and read only after join.
    std::atomic<size_t> next{0};
    auto work = [&]()
    {
        for (size_t i = next++; i < pictureList.size(); i = next++)
            written[i] = pictureList[i].canvas.writePng(folder + "/" + pictureList[i].name) ? 1 : 0;
    };
    std::thread helper(work);
    work();
    helper.join();
    bool ok = true;
    // Failures are reported in picture order once both workers are done.
    for (size_t i = 0; i < pictureList.size(); ++i)
        if (!written[i])
        {
            std::fprintf(stderr, "artgen: failed to write %s/%s\n", folder.c_str(),
                         pictureList[i].name.c_str());
            ok = false;
        }
    for (const Sheet& sheet : sheetList)
    {
        std::string path = folder + "/" + sheet.jsonName;
        std::ofstream file(path, std::ios::binary);
        file << sheet.json << '\n';
        // Checking the stream state after the write catches both a failed open and a failed write.
        if (!file)
        {
            std::fprintf(stderr, "artgen: failed to write %s\n", path.c_str());
            ok = false;
        }
    }
    return ok;
}
} // namespace artgen
