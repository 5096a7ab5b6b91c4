/*
 * Builds the list of worlds from the world list file, checking each world and level and skipping
 * the bad ones, and falls back on one world made from the level list. The constructor calls read,
 * which parses the file and hands each element to readWorld; readWorld calls readLevel, which
 * calls readMedals, and only worlds that pass are appended to worlds. Duplicate checks look
 * through worlds, so a world's id and its levels' ids count as taken only once that world has been
 * kept. Every refusal is reported to problems, whose last message can become the fallback reason.
 */
#include "level/WorldList.h"

#include "level/JsonElementReader.h"
#include "level/JsonFile.h"
#include "level/LevelManager.h"
#include "sound/MusicTheme.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"

#include <rapidjson/document.h>

#include <cmath>

namespace Grimvale
{
namespace
{
// A name the screens can show: not empty, not past the cap.
bool isShowableName(const std::string& name)
{
    // std::string size counts bytes, so a name of multi-byte characters reaches the cap with fewer
    // characters than 200.
    return !name.empty() && name.size() <= WorldList::MAX_NAME_BYTES;
}
} // namespace

const std::shared_ptr<WorldList>& WorldList::getInstance()
{
    // Built on the first call from the level manager's definitions, so the level list is read
    // first; later calls return the same pointer.
    static const auto instance =
        std::make_shared<WorldList>(WORLD_LIST_FILE, LevelManager::getInstance()->getLevelDefinitions());
    return instance;
}

WorldList::WorldList(const std::string& fileName,
                     const std::vector<std::shared_ptr<LevelDefinition>>& levelList)
{
    // read returns true once the file parsed with a "worlds" array, even if every world was then
    // skipped; that case gets its own reason here.
    if (read(fileName) && worlds.empty())
    {
        fallbackReason = fileName + " holds no world that can be played";
        problems.report(fallbackReason);
    }
    if (!worlds.empty())
        return;
    // When read failed, its last reported problem becomes the reason; the plain "could not be
    // read" covers a failure that reported nothing.
    if (fallbackReason.empty())
        fallbackReason = problems.isEmpty() ? fileName + " could not be read" : problems.getMessages().back();
    // With no usable level either, the list stays empty and fallbackReason is still set, but no
    // fallback report is made.
    World fromLevelList = worldFromLevelList(levelList);
    if (fromLevelList.levels.empty())
        return;
    problems.report("The worlds are made from the level list: " + fallbackReason);
    worlds.push_back(std::move(fromLevelList));
}

World WorldList::worldFromLevelList(const std::vector<std::shared_ptr<LevelDefinition>>& levelList)
{
    // Null definitions and ids of 0 or below are skipped; level 3 of the list becomes {3, its
    // file, "Level 3", no medals}. The world is built even when empty, and the constructor checks
    // that.
    World world;
    world.id = 1;
    world.name = "The levels";
    world.music = MusicTheme::DEFAULT_LEVEL_THEME;
    for (const auto& definition : levelList)
        if (definition && definition->getId() > 0)
            world.levels.push_back({definition->getId(),
                                    definition->getFileName(),
                                    "Level " + std::to_string(definition->getId()),
                                    {}});
    return world;
}

const World* WorldList::findWorld(int32_t worldId) const
{
    // Returns a pointer into worlds, which is only appended to while the constructor runs.
    for (const auto& world : worlds)
        if (world.id == worldId)
            return &world;
    return nullptr;
}

const World* WorldList::findWorldOfFile(const std::string& levelFile) const
{
    // Both sides are cut to their last component, so "levels/a.json" and "other/a.json" match; the
    // first world in list order holding such a file is returned.
    const std::string name = tessel::FileSystem::getLocalName(levelFile);
    for (const auto& world : worlds)
        for (const auto& level : world.levels)
            if (tessel::FileSystem::getLocalName(level.fileName) == name)
                return &world;
    return nullptr;
}

const World* WorldList::worldAfter(int32_t worldId) const
{
    // Stops one short of the end, so the last world, an unknown id or an empty list all give null.
    for (std::size_t i = 0; i + 1 < worlds.size(); ++i)
        if (worlds[i].id == worldId)
            return &worlds[i + 1];
    return nullptr;
}

bool WorldList::read(const std::string& fileName)
{
    // A failure anywhere in read is reported and returns false, which sends the constructor to the
    // fallback.
    const std::string path = resolveDataFile(fileName);
    std::string contents;
    std::string why;
    // The size cap is checked while reading: a file past MAX_FILE_BYTES is refused before any
    // parsing.
    switch (tessel::readBoundedFile(path, contents, MAX_FILE_BYTES, &why))
    {
    case tessel::ReadStatus::READ:
        break;
    case tessel::ReadStatus::TOO_LARGE:
        problems.report("Failed to read " + fileName + ": more than " + tessel::groupDigits(MAX_FILE_BYTES) +
                        " bytes, the most a world list may hold; not read");
        return false;
    case tessel::ReadStatus::NOT_FOUND:
    case tessel::ReadStatus::NOT_REGULAR:
    case tessel::ReadStatus::FAILED:
        problems.report("Failed to open " + fileName + (why.empty() ? "" : ": " + why));
        return false;
    }
    rapidjson::Document document;
    if (!tessel::parseJson(contents, document))
    {
        problems.report("Failed to parse " + fileName + ": " + tessel::describeParseError(document));
        return false;
    }
    const rapidjson::Value* list = findArray(document, "worlds");
    if (!list)
    {
        problems.report(fileName + ": the root must be an object with a \"worlds\" array");
        return false;
    }
    // Too many worlds refuses the whole file rather than reading the first hundred.
    if (!isWithinCap(*list, MAX_WORLDS, fileName + ", \"worlds\"", problems))
        return false;
    // index counts elements as they stand in the file, skipped ones included, so every report
    // names the element's real place.
    rapidjson::SizeType index = 0;
    for (const auto& element : list->GetArray())
        readWorld(element, fileName + ", \"worlds\" element " + std::to_string(index++));
    return true;
}

void WorldList::readWorld(const rapidjson::Value& element, const std::string& where)
{
    // All four keys are asked for before isAccepted is checked; getProblem then gives the text of
    // the refusal.
    JsonElementReader reader(element, where);
    World world;
    world.id = reader.requiredInt("id");
    world.name = reader.requiredString("name");
    world.place = reader.requiredString("place");
    world.music = reader.requiredString("music");
    if (!reader.isAccepted())
    {
        problems.report(reader.getProblem() + "; world skipped");
        return;
    }
    const rapidjson::Value* levels = findArray(element, "levels");
    std::string refusal;
    // The checks run in order and only the first failure is reported; findWorld sees only worlds
    // already kept, so the first of two equal ids wins.
    if (world.id <= 0)
        refusal = "\"id\" must be 1 or more";
    else if (findWorld(world.id))
        refusal = "\"id\" " + std::to_string(world.id) + " is already a world's";
    else if (!isShowableName(world.name))
        refusal = "\"name\" must hold 1 to " + std::to_string(MAX_NAME_BYTES) + " bytes";
    else if (!levels)
        refusal = "\"levels\" is missing or not an array";
    if (!refusal.empty())
    {
        problems.report(where + ": " + refusal + "; world skipped");
        return;
    }
    // Too many levels drops the whole world, not just the levels past the cap.
    if (!isWithinCap(*levels, MAX_LEVELS_PER_WORLD, where + ", \"levels\"", problems))
        return;
    // Music is a nicety: a name not known costs the world its theme, never its place.
    if (!MusicTheme::find(world.music))
    {
        problems.report(where + ": \"music\" names no theme (\"" + world.music +
                        "\"; known: " + MusicTheme::listNames() + "); the world plays the default music");
        world.music = MusicTheme::DEFAULT_LEVEL_THEME;
    }
    rapidjson::SizeType index = 0;
    for (const auto& levelElement : levels->GetArray())
    {
        const std::string levelWhere = where + ", \"levels\" element " + std::to_string(index++);
        // Levels already taken by this world count too: a number plays one level only.
        if (auto level = readLevel(levelElement, levelWhere))
        {
            // isLevelIdTaken covers worlds already kept and the loop covers this world's earlier
            // levels; a level with id 5 after another 5 in either is skipped.
            bool taken = isLevelIdTaken(level->id);
            for (const auto& kept : world.levels)
                taken = taken || kept.id == level->id;
            if (taken)
                problems.report(levelWhere + ": \"id\" " + std::to_string(level->id) +
                                " is already a level's; level skipped");
            else
                world.levels.push_back(std::move(*level));
        }
    }
    // A world whose every level was skipped is dropped, and its levels' ids stay free for later
    // worlds.
    if (world.levels.empty())
    {
        problems.report(where + ": no level that can be played; world skipped");
        return;
    }
    worlds.push_back(std::move(world));
}

std::optional<WorldLevel> WorldList::readLevel(const rapidjson::Value& element, const std::string& where)
{
    // "file" is read into a local because only a name that passes getContainedName is kept in
    // fileName.
    JsonElementReader reader(element, where);
    WorldLevel level;
    level.id = reader.requiredInt("id");
    const std::string file = reader.requiredString("file");
    level.name = reader.requiredString("name");
    if (!reader.isAccepted())
    {
        problems.report(reader.getProblem() + "; level skipped");
        return std::nullopt;
    }
    std::string refusal;
    // The assignment inside the last test sets fileName only once id and name have passed; an
    // empty result refuses the level.
    if (level.id <= 0)
        refusal = "\"id\" must be 1 or more";
    else if (!isShowableName(level.name))
        refusal = "\"name\" must hold 1 to " + std::to_string(MAX_NAME_BYTES) + " bytes";
    else if (file.empty() || (level.fileName = tessel::FileSystem::getContainedName(file, where)).empty())
        refusal = "\"file\" names no file in the resource folders";
    if (!refusal.empty())
    {
        problems.report(where + ": " + refusal + "; level skipped");
        return std::nullopt;
    }
    // Medals are required here, so a level without valid times is skipped even though WorldLevel
    // allows none.
    level.medals = readMedals(element, where);
    if (!level.medals)
        return std::nullopt;
    return level;
}

std::optional<MedalTimes> WorldList::readMedals(const rapidjson::Value& element, const std::string& where)
{
    // Expects exactly three numbers: [30, 45, 60] is accepted, [30, 60, 45] is refused for order,
    // and equal times such as [30, 30, 60] pass, since only a later time smaller than an earlier
    // one is refused.
    const rapidjson::Value* medals = findArray(element, "medals");
    const auto refuse = [&](const std::string& why)
    {
        problems.report(where + ": \"medals\" " + why + "; level skipped");
        return std::nullopt;
    };
    if (!medals)
        return refuse("is missing or not an array");
    if (medals->Size() != 3)
        return refuse("must hold three times (gold, silver, bronze)");
    double times[3] = {};
    for (rapidjson::SizeType i = 0; i < 3; ++i)
    {
        const auto& value = (*medals)[i];
        // IsNumber accepts integers too, and GetDouble converts them; NaN, infinities and zero or
        // negative times are refused.
        if (!value.IsNumber() || !std::isfinite(value.GetDouble()) || value.GetDouble() <= 0.0)
            return refuse("must hold times in seconds above 0");
        times[i] = value.GetDouble();
    }
    if (times[0] > times[1] || times[1] > times[2])
        return refuse("must run from gold, the fastest, to bronze");
    return MedalTimes{times[0], times[1], times[2]};
}

bool WorldList::isLevelIdTaken(int32_t id) const
{
    // Looks only through worlds already kept, not the world being read.
    for (const auto& world : worlds)
        for (const auto& level : world.levels)
            if (level.id == id)
                return true;
    return false;
}
} // namespace Grimvale
