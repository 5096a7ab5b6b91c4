// The world list (world_list.json) through the game's reader, its fallback on a level list included.
#include "FuzzSupport.h"

#include "level/LevelDefinition.h"
#include "level/WorldList.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    const std::vector<std::shared_ptr<Grimvale::LevelDefinition>> levelList = {
        std::make_shared<Grimvale::LevelDefinition>(1, "001.lvl", "level1.png", "level1_locked.png")};
    const Grimvale::WorldList worlds(fuzz_support::writeInput("world_list.json", data, size), levelList);
    return 0;
}
