#include "entities/GemCount.h"

#include "entities/Level.h"
#include "level/Definitions.h"
#include "level/LevelFile.h"

#include <map>

namespace Grimvale
{
int32_t GemCount::inLevel(const std::string& fileName)
{
    // The screens ask again whenever they open; level files do not change while the game runs.
    static std::map<std::string, int32_t> counted;
    static Definitions definitions;
    const auto known = counted.find(fileName);
    if (known != counted.end())
        return known->second;
    // Read again until it loads: asked before the resource folders are known, it finds nothing.
    if (definitions.getObjectDefinitions().empty())
    {
        definitions = Definitions();
        definitions.load();
        if (definitions.getObjectDefinitions().empty())
            return 0;
    }
    const auto gems = static_cast<int32_t>(Level::countItems(LevelFile::read(fileName), definitions));
    counted[fileName] = gems;
    return gems;
}
} // namespace Grimvale
