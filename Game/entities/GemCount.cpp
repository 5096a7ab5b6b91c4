#include "entities/GemCount.h"

#include "entities/ObjectKinds.h"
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
    const LevelFile file = LevelFile::read(fileName);
    int32_t gems = 0;
    for (const auto& object : file.objects)
        if (const auto definition = definitions.getObjectDefinition(object.objectDefinitionId))
            gems += definition->type == OBJECT_TYPE_ITEM ? 1 : 0;
    counted[fileName] = gems;
    return gems;
}
} // namespace Grimvale
