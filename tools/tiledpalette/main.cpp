// tiledpalette --resources DIR --out DIR
// Writes the level editor's palette into the out folder: one Tiled tileset per group of things a
// designer places (solids.tsx, hazards.tsx, ... markers.tsx), made from the game's definitions and
// its kinds of level object, and the picture of every tile in out/images, cut out of the pictures
// and sprite sheets the build made in the resources folder.
// Exit status: 0 written, 1 a picture or file could not be read or written, 2 wrong usage.

#include "PaletteGroups.h"
#include "PictureCutter.h"
#include "TilesetFile.h"
#include "level/Definitions.h"
#include "tessel/core/Args.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <cstdio>
#include <map>
#include <string>

namespace
{
constexpr int EXIT_WRITTEN = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

struct Options
{
    std::string resources;
    std::string out;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string argument = argv[i];
        if (argument == "--resources")
            options.resources = argv[i + 1];
        else if (argument == "--out")
            options.out = argv[i + 1];
        else
            return false;
    }
    return argc % 2 == 1 && !options.resources.empty() && !options.out.empty();
}

// The pictures and definitions are found as the game finds them, in the resources folder.
bool startFileSystem(const std::string& resources)
{
    tessel::setArgs({"tiledpalette", "--renderer", "empty"});
    tessel::Settings settings;
    if (!tessel::theEngine().init(settings))
        return false;
    tessel::theEngine().getFileSystem()->addResourcePath(resources);
    return true;
}

using WrittenPictures = std::map<std::string, TiledPalette::TilesetFile::Size>;

// Writes the group's pictures (each file once, as definitions may share one) and its tileset.
bool writeGroup(const TiledPalette::PaletteGroup& group, const std::string& out, WrittenPictures& written)
{
    std::vector<TiledPalette::TilesetFile::Size> sizes;
    for (const auto& tile : group.tiles)
    {
        const auto found = written.find(tile.imageName);
        if (found != written.end())
        {
            sizes.push_back(found->second);
            continue;
        }
        const auto picture =
            TiledPalette::PictureCutter::write(tile.source, out + "/images/" + tile.imageName);
        if (!picture.ok)
        {
            std::fprintf(stderr, "tiledpalette: %s\n", picture.problem.c_str());
            return false;
        }
        written[tile.imageName] = {picture.width, picture.height};
        sizes.push_back({picture.width, picture.height});
    }
    std::string reason;
    const std::string path = out + "/" + group.fileName;
    if (!tessel::writeWholeFile(path, TiledPalette::TilesetFile::text(group, sizes), &reason))
    {
        std::fprintf(stderr, "tiledpalette: cannot write %s: %s\n", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: tiledpalette --resources DIR --out DIR\n");
        return EXIT_USAGE;
    }
    if (!startFileSystem(options.resources))
    {
        std::fprintf(stderr, "tiledpalette: the engine could not start\n");
        return EXIT_USAGE;
    }
    tessel::FileSystem::createDirectories(options.out + "/images");

    Grimvale::Definitions definitions;
    definitions.load(Grimvale::DEFINITIONS_FILE);
    bool ok = definitions.getProblems().getMessages().empty();
    for (const auto& problem : definitions.getProblems().getMessages())
        std::fprintf(stderr, "tiledpalette: %s\n", problem.c_str());

    WrittenPictures written;
    for (const auto& group : TiledPalette::PaletteGroups::make(definitions))
        ok = writeGroup(group, options.out, written) && ok;

    tessel::theEngine().end();
    return ok ? EXIT_WRITTEN : EXIT_FAILED;
}
