// The level list (level_list.json) through the game's reader.
#include "FuzzSupport.h"

#include "level/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    const Grimvale::LevelManager levels(fuzz_support::writeInput("level_list.json", data, size));
    return 0;
}
