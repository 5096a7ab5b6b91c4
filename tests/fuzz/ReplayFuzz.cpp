// A replay script (the harness's --replay) through its loader.
#include "FuzzSupport.h"

#include "tessel/harness/ReplayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    fuzz_support::writeInput("script.replay", data, size);
    tessel::ReplayScript script;
    script.load(fuzz_support::inputPath("script.replay"));
    return 0;
}
