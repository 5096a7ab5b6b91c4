#include "level/LevelManager.h"

#include "level/JsonElementReader.h"
#include "level/JsonFile.h"

namespace Grimvale
{
const std::shared_ptr<LevelManager>& LevelManager::getInstance()
{
    static const auto instance = std::make_shared<LevelManager>();
    return instance;
}

LevelManager::LevelManager(const std::string& fileName)
{
    readLevels(fileName);
}

void LevelManager::readLevels(const std::string& fileName)
{
    rapidjson::Document document;
    if (readJsonFile(fileName, resolveDataFile(fileName), document, problems) != JsonFileStatus::LOADED)
        return;

    const rapidjson::Value* levels = findArray(document, "levels");
    if (!levels)
    {
        problems.report(fileName + ": the root must be an object with a \"levels\" array");
        return;
    }

    rapidjson::SizeType index = 0;
    for (const auto& element : levels->GetArray())
    {
        JsonElementReader reader(element, fileName + ", \"levels\" element " + std::to_string(index++));
        const auto disabledIcon = reader.requiredString("disabled_icon");
        const auto icon = reader.requiredString("icon");
        const auto file = reader.requiredString("file");
        const auto id = reader.requiredInt("id");
        if (!reader.isAccepted())
        {
            problems.report(reader.getProblem() + "; level skipped");
            continue;
        }
        levelDefinitions.push_back(std::make_shared<LevelDefinition>(id, file, icon, disabledIcon));
    }
}
} // namespace Grimvale
