// A bitmap font (AngelCode text form) through the engine's reader; its page picture, when one is
// named and found, goes through the texture cache of the empty renderer.
#include "FuzzSupport.h"

#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    // The seeds' page pictures, so that pages named right go on through the texture cache.
    static const bool pagesFound = []
    {
        tessel::theEngine().getFileSystem()->addResourcePath(GRIMVALE_TEST_DATA "/fonts");
        return true;
    }();
    (void)pagesFound;
    tessel::gui::BMFont font;
    font.parseFont(fuzz_support::writeInput("font.fnt", data, size));
    return 0;
}
