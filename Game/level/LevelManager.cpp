/*
 * Reads the level list file into LevelDefinition entries and reports problems into the manager's
 * list. readLevels requires a "levels" array within MAX_LEVELS and reads each element's names and
 * id. readMusic is asked only about accepted elements, so its reports never concern a skipped
 * level. getInstance hands out one shared manager, created on its first call.
 */
#include "level/LevelManager.h"

#include "level/JsonElementReader.h"
#include "level/JsonFile.h"
#include "sound/MusicTheme.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
const std::shared_ptr<LevelManager>& LevelManager::getInstance()
{
    // A function-local static, built once on the first call and returned on every later one.
    static const auto instance = std::make_shared<LevelManager>();
    return instance;
}

LevelManager::LevelManager(const std::string& fileName)
{
    readLevels(fileName);
}

std::string LevelManager::readMusic(const rapidjson::Value& element, const std::string& where)
{
    // Music is a nicety: a bad name costs the level its own theme, never its place in the list.
    const auto found = element.FindMember("music");
    if (found == element.MemberEnd())
        return std::string();
    if (!found->value.IsString())
    {
        problems.report(where + ": \"music\" is not a string; the level plays the default music");
        return std::string();
    }
    const std::string name = found->value.GetString();
    // An unknown name is reported together with the list of known theme names.
    if (!MusicTheme::find(name))
    {
        problems.report(where + ": \"music\" names no theme (\"" + name +
                        "\"; known: " + MusicTheme::listNames() + "); the level plays the default music");
        return std::string();
    }
    return name;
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
    // Runs before any element is read, so a list past its cap adds no levels at all.
    if (!isWithinCap(*levels, MAX_LEVELS, fileName + ", \"levels\"", problems))
        return;

    rapidjson::SizeType index = 0;
    for (const auto& element : levels->GetArray())
    {
        // The index counts skipped elements too, so each report names the element's place in the
        // file.
        const std::string where = fileName + ", \"levels\" element " + std::to_string(index++);
        JsonElementReader reader(element, where);
        using tessel::FileSystem;
        const auto disabledIcon = FileSystem::getContainedName(reader.requiredString("disabled_icon"), where);
        const auto icon = FileSystem::getContainedName(reader.requiredString("icon"), where);
        const auto file = FileSystem::getContainedName(reader.requiredString("file"), where);
        const auto id = reader.requiredInt("id");
        if (!reader.isAccepted())
        {
            problems.report(reader.getProblem() + "; level skipped");
            continue;
        }
        // Only an empty contained name for the file skips the level; the icon names are not tested
        // this way.
        if (file.empty())
        {
            problems.report(where + ": \"file\" names no file in the resource folders; level skipped");
            continue;
        }
        levelDefinitions.push_back(
            std::make_shared<LevelDefinition>(id, file, icon, disabledIcon, readMusic(element, where)));
    }
}
} // namespace Grimvale
