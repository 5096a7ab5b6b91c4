// artgen: paints every picture and sprite sheet of the game from fixed seeds.
//   artgen --out FOLDER [--contact-sheet FILE]
//   artgen --contact-sheet FILE [--only TEXT] [--zoom N]   (TEXT picks pictures by name)
//   artgen --preview FILE FONTFOLDER   (a made-up level scene, and FILE-menus.png with the menus, using the
//                                       baked fonts from FONTFOLDER)
#include "AssetSet.h"
#include "CharacterPainter.h"
#include "ContactSheet.h"
#include "EffectPainter.h"
#include "MenuPainter.h"
#include "ObjectPainter.h"
#include "PlacePainter.h"
#include "PreviewScene.h"
#include "SceneryPainter.h"
#include "TerrainPainter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// The label font goes to the contact sheet and the title font to MenuPainter.
const char* const LABEL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const TITLE_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSerifCondensed-Bold.ttf";

int usage()
{
    std::fprintf(stderr, "usage: artgen [--out FOLDER] [--contact-sheet FILE [--only TEXT] [--zoom N]] "
                         "[--preview FILE FONTFOLDER]\n");
    // Exit code 2 marks a usage error, apart from 1 for a failed output.
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string outFolder;
    std::string contactSheet;
    std::string filter;
    std::string preview;
    std::string fontFolder;
    int zoom = 1;
    // Each option consumes its value. An option without enough arguments after it, or any unknown
    // word, ends the run with usage.
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            outFolder = argv[++i];
        else if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc)
            contactSheet = argv[++i];
        else if (std::strcmp(argv[i], "--preview") == 0 && i + 2 < argc)
        {
            preview = argv[++i];
            fontFolder = argv[++i];
        }
        else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc)
            filter = argv[++i];
        else if (std::strcmp(argv[i], "--zoom") == 0 && i + 1 < argc)
            zoom = std::max(1, std::atoi(argv[++i]));
        else
            return usage();
    }
    // At least one output must be asked for; --only and --zoom alone are not enough.
    if (outFolder.empty() && contactSheet.empty() && preview.empty())
        return usage();

    auto start = std::chrono::steady_clock::now();
    // Every painter runs before any output, so painting is never narrowed by --only and all
    // outputs share one asset set.
    artgen::AssetSet assets;
    artgen::TerrainPainter::paint(assets);
    artgen::SceneryPainter::paint(assets);
    artgen::PlacePainter::paint(assets);
    artgen::CharacterPainter::paint(assets);
    artgen::ObjectPainter::paint(assets);
    artgen::EffectPainter::paint(assets);
    artgen::MenuPainter::paint(assets, TITLE_FONT);

    bool ok = true;
    // Each write is evaluated before && ok, so a failed output does not skip the ones after it; ok
    // only remembers the failure.
    if (!outFolder.empty())
        ok = assets.writeAll(outFolder) && ok;
    if (!contactSheet.empty())
        ok = artgen::ContactSheet::write(assets, contactSheet, LABEL_FONT, filter, zoom) && ok;
    if (!preview.empty())
    {
        ok = artgen::PreviewScene::write(assets, preview, fontFolder) && ok;
        // The menus file sits beside the scene: out/scene.png gives out/scene-menus.png. With no
        // dot, the suffix is appended to the whole name.
        std::string menus = preview.substr(0, preview.rfind('.')) + "-menus.png";
        ok = artgen::PreviewScene::writeMenus(assets, menus, fontFolder) && ok;
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                  .count();
    // The counts and the time are printed even when an output failed.
    std::printf("artgen: %zu pictures, %zu sheets in %lld ms\n", assets.pictures().size(),
                assets.sheets().size(), static_cast<long long>(ms));
    return ok ? 0 : 1;
}
