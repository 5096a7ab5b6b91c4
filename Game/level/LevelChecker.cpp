/*
 * Checks a loaded level against the definitions and gathers one message per problem. `check`
 * starts from the level's own load problems and, when the level did not load, returns only those.
 * Otherwise it runs the definition, connection and bounds checks, then the finish-point check, so
 * messages come grouped in that order. `registrationsOf` lists the entities the level would
 * register, and connection targets are resolved only among them. The level and the definitions are
 * only read.
 */
#include "level/LevelChecker.h"

#include <cstdio>
#include <map>

namespace Grimvale
{
namespace
{
// The element without the file, as Registration names hold it; `describe` prefixes the file name.
std::string elementName(const char* array, uint32_t index)
{
    return "\"" + std::string(array) + "\" element " + std::to_string(index);
}

std::string describe(const LevelFile& level, const char* array, uint32_t index)
{
    return level.fileName + ", " + elementName(array, index);
}

std::string formatPosition(const tessel::Vector2& position)
{
    // `%g` drops trailing zeros, e.g. "(12.5, -3)".
    char text[64];
    std::snprintf(text, sizeof(text), "(%g, %g)", static_cast<double>(position.x),
                  static_cast<double>(position.y));
    return text;
}

// An entity the level would build and register under its id.
struct Registration
{
    std::string name; // the element, without the file
    uint32_t id;
    std::optional<uint32_t> connectedEntityId;
};

// In the order the level registers them: finish points, checkpoints, enemies, objects; enemies and
// objects only when their definition exists, since the others are never built.
std::vector<Registration> registrationsOf(const LevelFile& level, const Definitions& definitions)
{
    // Enemies and objects with a missing definition are left out, so a connection to one is
    // reported as naming no entity, besides the definition problem.
    std::vector<Registration> registrations;
    for (const auto& entry : level.finishPoints)
        registrations.push_back(
            {elementName("finishPoints", entry.index), entry.id, entry.connectedEntityId});
    for (const auto& entry : level.checkPoints)
        registrations.push_back({elementName("checkPoints", entry.index), entry.id, entry.connectedEntityId});
    for (const auto& entry : level.enemies)
        if (definitions.getEnemyDefinition(entry.enemyDefinitionId))
            registrations.push_back({elementName("enemies", entry.index), entry.id, entry.connectedEntityId});
    for (const auto& entry : level.objects)
        if (definitions.getObjectDefinition(entry.objectDefinitionId))
            registrations.push_back({elementName("objects", entry.index), entry.id, entry.connectedEntityId});
    return registrations;
}
} // namespace

std::vector<std::string> LevelChecker::check(const LevelFile& level) const
{
    // Starts from a copy of the problems found while loading.
    std::vector<std::string> problems = level.problems.getMessages();
    if (level.status != LevelFile::Status::LOADED)
        return problems;
    checkDefinitions(level, problems);
    checkConnections(level, problems);
    checkBounds(level, problems);
    if (level.finishPoints.empty())
        problems.push_back(level.fileName + ": the level has no finish point");
    return problems;
}

void LevelChecker::checkDefinitions(const LevelFile& level, std::vector<std::string>& problems) const
{
    for (const auto& enemy : level.enemies)
        if (!definitions.getEnemyDefinition(enemy.enemyDefinitionId))
            problems.push_back(describe(level, "enemies", enemy.index) + ": enemy definition " +
                               std::to_string(enemy.enemyDefinitionId) + " does not exist");
    for (const auto& object : level.objects)
        if (!definitions.getObjectDefinition(object.objectDefinitionId))
            problems.push_back(describe(level, "objects", object.index) + ": object definition " +
                               std::to_string(object.objectDefinitionId) + " does not exist");
}

void LevelChecker::checkConnections(const LevelFile& level, std::vector<std::string>& problems) const
{
    const auto registrations = registrationsOf(level, definitions);
    // Holds pointers into `registrations`, which is not changed afterwards. Holders keep
    // registration order, so a finish point with id 5 comes before an object with id 5.
    std::map<uint32_t, std::vector<const Registration*>> byId;
    for (const auto& registration : registrations)
        byId[registration.id].push_back(&registration);

    // Each duplicated target id is reported once, however many entities connect to it; duplicate
    // ids that nothing connects to are not reported.
    std::map<uint32_t, bool> shadowReported;
    for (const auto& registration : registrations)
    {
        if (!registration.connectedEntityId)
            continue;
        const uint32_t target = *registration.connectedEntityId;
        const auto found = byId.find(target);
        if (found == byId.end())
        {
            problems.push_back(level.fileName + ", " + registration.name + ": \"connectedEntityId\" " +
                               std::to_string(target) + " names no entity");
            continue;
        }
        const auto& holders = found->second;
        if (holders.size() > 1 && !shadowReported[target])
        {
            shadowReported[target] = true;
            // Starts at 1 because the first holder is the one that stays the target.
            for (std::size_t i = 1; i < holders.size(); ++i)
                problems.push_back(level.fileName + ", " + holders[i]->name + ": id " +
                                   std::to_string(target) + " is already taken by " + holders.front()->name +
                                   ", which stays the connection target");
        }
    }
}

void LevelChecker::checkBounds(const LevelFile& level, std::vector<std::string>& problems) const
{
    // Written as a negated test so NaN bounds also fail; equal bounds, such as left 0 and right 0,
    // enclose nothing.
    if (!(level.leftBound < level.rightBound && level.bottomBound < level.topBound))
    {
        problems.push_back(level.fileName + ": the bounds enclose nothing");
        return;
    }
    const auto reportOutside = [&](const std::string& name, const tessel::Vector2& position)
    {
        // A position exactly on a bound counts as inside.
        if (position.x < level.leftBound || position.x > level.rightBound || position.y < level.bottomBound ||
            position.y > level.topBound)
            problems.push_back(name + ": position " + formatPosition(position) + " lies outside the bounds");
    };
    // Spawn points are checked against the bounds although they are never registered for
    // connections.
    for (const auto& entry : level.spawnPoints)
        reportOutside(describe(level, "spawnPoints", entry.index), entry.position);
    for (const auto& entry : level.finishPoints)
        reportOutside(describe(level, "finishPoints", entry.index), entry.position);
    for (const auto& entry : level.checkPoints)
        reportOutside(describe(level, "checkPoints", entry.index), entry.position);
    for (const auto& entry : level.enemies)
        reportOutside(describe(level, "enemies", entry.index), entry.placement.position);
    for (const auto& entry : level.objects)
        reportOutside(describe(level, "objects", entry.index), entry.placement.position);
}
} // namespace Grimvale
