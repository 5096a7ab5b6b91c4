// The object, enemy and layer definitions (definitions.json) through the game's reader.
#include "FuzzSupport.h"

#include "level/Definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    Grimvale::Definitions definitions;
    definitions.load(fuzz_support::writeInput("definitions.json", data, size));
    return 0;
}
