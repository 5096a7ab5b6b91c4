/*
 * Finds the music named by the world that holds a given level file, working on the raw world list
 * JSON without WorldList's checks, so a world WorldList skips can still give its music here. The
 * file is read through readJsonFile, each world object is searched with holdsLevel by last path
 * component, and the first match in list order decides. The name is returned without checking it
 * against the known themes.
 */
#include "level/WorldMusic.h"

#include "level/JsonFile.h"
#include "tessel/core/FileSystem.h"

namespace Grimvale
{
namespace
{
bool holdsLevel(const rapidjson::Value& world, const std::string& name)
{
    const rapidjson::Value* levels = findArray(world, "levels");
    // A world whose levels array is over the cap is treated as holding nothing, rather than
    // refusing the file.
    if (!levels || levels->Size() > WorldMusic::MAX_LEVELS_PER_WORLD)
        return false;
    for (const auto& level : levels->GetArray())
    {
        // Non-object levels and ones without a string "file" are passed over without a report.
        if (!level.IsObject())
            continue;
        const auto file = level.FindMember("file");
        if (file != level.MemberEnd() && file->value.IsString() &&
            tessel::FileSystem::getLocalName(file->value.GetString()) == name)
            return true;
    }
    return false;
}
} // namespace

std::string WorldMusic::forFile(const std::string& listPath, const std::string& levelFile, ProblemList& problems)
{
    rapidjson::Document document;
    if (readJsonFile(WORLD_LIST_FILE, listPath, document, problems) != JsonFileStatus::LOADED)
        return std::string();
    const rapidjson::Value* worlds = findArray(document, "worlds");
    if (!worlds)
    {
        problems.report(std::string(WORLD_LIST_FILE) + ": the root must be an object with a \"worlds\" array");
        return std::string();
    }
    if (!isWithinCap(*worlds, MAX_WORLDS, std::string(WORLD_LIST_FILE) + ", \"worlds\"", problems))
        return std::string();

    const std::string name = tessel::FileSystem::getLocalName(levelFile);
    for (const auto& world : worlds->GetArray())
    {
        if (!world.IsObject() || !holdsLevel(world, name))
            continue;
        const auto music = world.FindMember("music");
        if (music == world.MemberEnd() || !music->value.IsString())
        {
            problems.report(std::string(WORLD_LIST_FILE) + ": the world of " + name +
                            " names no \"music\"; the level plays the default music");
            return std::string();
        }
        return music->value.GetString();
    }
    return std::string();
}

std::string WorldMusic::forFile(const std::string& levelFile)
{
    const std::string path = resolveDataFile(WORLD_LIST_FILE);
    if (path.empty())
        return std::string(); // no later worlds
    // Each problem is logged by report as it comes, then dropped with this local list.
    ProblemList problems;
    return forFile(path, levelFile, problems);
}
} // namespace Grimvale
