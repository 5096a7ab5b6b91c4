// The save file (the furthest level reached) through the game's reader.
#include "FuzzSupport.h"

#include "state/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    fuzz_support::writeInput("save.dat", data, size);
    Grimvale::SaveFile(fuzz_support::inputPath("save.dat")).read();
    return 0;
}
