// The records of the player's own levels (best times by file name) through the game's parser;
// whatever it accepts is formatted and parsed again to the same table.
#include "FuzzSupport.h"

#include "state/MyRecordsFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    Grimvale::MyRecordsFile::Table table;
    if (!Grimvale::MyRecordsFile::parse(fuzz_support::asText(data, size), table).empty())
        return 0;
    Grimvale::MyRecordsFile::Table again;
    if (!Grimvale::MyRecordsFile::parse(Grimvale::MyRecordsFile::format(table), again).empty() ||
        again.size() != table.size())
        std::abort();
    for (const auto& [name, best] : table)
        if (again.count(name) == 0 || again.at(name).deaths != best.deaths ||
            again.at(name).gems != best.gems)
            std::abort();
    return 0;
}
