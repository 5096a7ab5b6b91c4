// fontgen: bakes the game's two bitmap fonts from installed TrueType fonts.
//   fontgen --out FOLDER [--fonts FOLDER]
#include "FontBaker.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
int usage()
{
    std::fprintf(stderr, "usage: fontgen --out FOLDER [--fonts FOLDER]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string outFolder;
    std::string fontFolder = "/usr/share/fonts/truetype/dejavu";
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            outFolder = argv[++i];
        else if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc)
            fontFolder = argv[++i];
        else
            return usage();
    }
    if (outFolder.empty())
        return usage();

    // HUD and labels: a plain bold sans with a firm outline, readable over any level.
    fontgen::FontBaker::Options text;
    text.fontPath = fontFolder + "/DejaVuSans-Bold.ttf";
    text.name = "font";
    text.pixelHeight = 44;
    text.outline = 3;
    text.shadow = 2;

    // Titles and menu buttons: a condensed bold serif, shaded darker towards its feet.
    fontgen::FontBaker::Options title;
    title.fontPath = fontFolder + "/DejaVuSerifCondensed-Bold.ttf";
    title.name = "AmericanPatriot";
    title.pixelHeight = 64;
    title.outline = 4;
    title.shadow = 3;
    title.gradient = 0.35f;

    fontgen::FontBaker baker;
    bool ok = baker.bake(text, outFolder);
    fontgen::FontBaker titleBaker;
    ok = titleBaker.bake(title, outFolder) && ok;
    return ok ? 0 : 1;
}
