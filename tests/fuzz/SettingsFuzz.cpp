// The settings file through the game's reader.
#include "FuzzSupport.h"

#include "state/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    fuzz_support::writeInput("settings.json", data, size);
    Grimvale::SettingsFile(fuzz_support::inputPath("settings.json")).read();
    return 0;
}
