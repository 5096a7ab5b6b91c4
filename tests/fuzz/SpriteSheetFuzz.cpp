// A sprite sheet descriptor (TexturePacker or Aseprite JSON) through the engine's reader.
#include "FuzzSupport.h"

#include "tessel/scene/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    tessel::scene::SpriteSheet::load(fuzz_support::writeInput("sheet.json", data, size));
    return 0;
}
