// A level file read and checked against real definitions, as levelcheck does.
#include "FuzzSupport.h"

#include "level/Definitions.h"
#include "level/LevelChecker.h"
#include "level/LevelFile.h"

namespace
{
// The test definitions are read once, on the first input, and kept for every later one.
const Grimvale::Definitions& definitions()
{
    static const Grimvale::Definitions loaded = []
    {
        Grimvale::Definitions read;
        read.load(GRIMVALE_TEST_DATA "/levels/definitions.json");
        return read;
    }();
    return loaded;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    const Grimvale::LevelChecker checker(definitions());
    // writeInput returns the bare name, which the reader finds through the private resource path
    // startEngine added.
    checker.check(Grimvale::LevelFile::read(fuzz_support::writeInput("fuzz.lvl", data, size)));
    return 0;
}
