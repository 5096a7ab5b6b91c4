// The records file (best times per level) through the game's parser.
#include "FuzzSupport.h"

#include "state/RecordsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    Grimvale::RecordsFile::Table table;
    Grimvale::RecordsFile::parse(fuzz_support::asText(data, size), table);
    return 0;
}
