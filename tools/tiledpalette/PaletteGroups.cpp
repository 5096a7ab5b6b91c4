/*
 * Sorts every object and enemy definition into tilesets for the Tiled palette and builds one tile
 * for each. make creates one empty group per Group value, in the enum's order, so that a Group can
 * index the vector. Object definitions go to the group their kind names in kindGroups; any other
 * object goes to solids or scenery, depending on its body. Enemies all go to Enemies, and the four
 * markers are fixed. Empty groups are removed only at the end, after which the indices no longer
 * match the enum.
 */
#include "PaletteGroups.h"

#include "entities/ObjectKinds.h"

#include <algorithm>
#include <map>

namespace TiledPalette
{
namespace
{
// The order here must match GROUP_NAMES and is the order of the tilesets; GROUP_COUNT sizes that
// table.
enum Group
{
    SOLIDS,
    HAZARDS,
    PICKUPS,
    DEVICES,
    SCENERY,
    ENEMIES,
    MARKERS,
    GROUP_COUNT
};

struct GroupName
{
    const char* fileName;
    const char* name;
};

constexpr GroupName GROUP_NAMES[GROUP_COUNT] = {
    {"solids.tsx", "Solids"},   {"hazards.tsx", "Hazards"},           {"pickups.tsx", "Pickups"},
    {"devices.tsx", "Devices"}, {"scenery.tsx", "Signs and scenery"}, {"enemies.tsx", "Enemies"},
    {"markers.tsx", "Markers"},
};

// The group of each kind of level object with behaviour of its own, by the kind's name.
const std::map<std::string, Group>& kindGroups()
{
    // Built once, on the first call. A kind missing from this map falls through to the body test
    // in groupOf.
    static const std::map<std::string, Group> groups = {
        {"hazard", HAZARDS},     {"item", PICKUPS},   {"arrow", DEVICES},
        {"bounce_pad", DEVICES}, {"portal", DEVICES}, {"stop_sign", DEVICES},
        {"lever", DEVICES},      {"eyes", SCENERY},   {"bat", SCENERY},
        {"updraft", DEVICES},
    };
    return groups;
}

// True only for a body that collides, is not a sensor, and is a box or a circle; any other shape,
// or any sensor, sends a plain object to scenery.
bool holdsRunnersUp(const Grimvale::ObjectDefinition& definition)
{
    const auto& body = definition.bodyDefinition;
    return definition.collision && !body.sensor &&
           (body.shape == Grimvale::SHAPE_BOX || body.shape == Grimvale::SHAPE_CIRCLE);
}

Group groupOf(const Grimvale::ObjectDefinition& definition, const Grimvale::ObjectKind& kind)
{
    const auto found = kindGroups().find(kind.name);
    if (found != kindGroups().end())
        return found->second;
    return holdsRunnersUp(definition) ? SOLIDS : SCENERY;
}

// std::to_string prints six decimals, so trailing zeros are cut and then a bare point: 1.5 gives
// "1.500000" then "1.5", and 2 gives "2.000000", then "2." and then "2".
std::string number(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The picture's place in its entity, when it is not the entity's centre.
void addImageOffset(const tessel::Vector2& offset, std::vector<TileProperty>& properties)
{
    // A zero axis adds no property, so an entity centred on its picture carries no offset
    // properties at all.
    if (offset.x != 0.0F)
        properties.push_back({"imageOffsetX", "float", number(offset.x)});
    if (offset.y != 0.0F)
        properties.push_back({"imageOffsetY", "float", number(offset.y)});
}

PaletteTile objectTile(const Grimvale::ObjectDefinition& definition, const Grimvale::ObjectKind& kind)
{
    PaletteTile tile;
    tile.id = definition.id;
    tile.type = kind.name;
    tile.imageName = definition.texture;
    tile.source.picture = definition.texture;
    tile.properties.push_back({"objectDefinitionId", "int", std::to_string(definition.id)});
    addImageOffset(definition.imageOffset, tile.properties);
    return tile;
}

PaletteTile enemyTile(const Grimvale::EnemyDefinition& definition)
{
    PaletteTile tile;
    tile.id = definition.id;
    tile.type = "enemy";
    tile.imageName = definition.texture;
    tile.source.picture = definition.texture;
    tile.properties.push_back({"enemyDefinitionId", "int", std::to_string(definition.id)});
    addImageOffset(definition.imageOffset, tile.properties);
    return tile;
}

// The markers look as the game shows them: the runner at the start, a checkpoint's flame with its
// sparkle, the finish's flame under its golden burst, and a way point as a small orb.
std::vector<PaletteTile> markerTiles()
{
    // Markers take ids 1 to 4 in their own tileset and an image name built from the marker's name,
    // such as "marker-spawn.png"; the white tint 0xFFFFFFFF leaves an overlay's colours unchanged.
    const auto marker = [](int id, const std::string& name, const PictureSource& source)
    {
        PaletteTile tile;
        tile.id = id;
        tile.type = name;
        tile.imageName = "marker-" + name + ".png";
        tile.source = source;
        tile.properties.push_back({"marker", "string", name});
        return tile;
    };
    return {
        marker(1, "spawn", {"run.json", 0, "", 0xFFFFFFFF}),
        marker(2, "checkpoint", {"fire.json", 0, "sparkles.png", 0xFFFFFFFF}),
        marker(3, "finish", {"fire.json", 0, "finish_sparkles.png", 0xFFC840FF}),
        marker(4, "waypoint", {"trigger_sparkles.png", 0, "", 0xFFFFFFFF}),
    };
}
} // namespace

std::vector<PaletteGroup> PaletteGroups::make(const Grimvale::Definitions& definitions)
{
    std::vector<PaletteGroup> groups;
    for (const auto& name : GROUP_NAMES)
        groups.push_back({name.fileName, name.name, {}});

    // Each object definition lands in exactly one group, with its kind looked up from the
    // definition's type.
    for (const auto& [id, definition] : definitions.getObjectDefinitions())
    {
        const Grimvale::ObjectKind& kind = Grimvale::ObjectKinds::forType(definition->type);
        groups[groupOf(*definition, kind)].tiles.push_back(objectTile(*definition, kind));
    }
    for (const auto& [id, definition] : definitions.getEnemyDefinitions())
        groups[ENEMIES].tiles.push_back(enemyTile(*definition));
    // Assigned rather than appended, so the markers group always holds exactly these four tiles
    // and is never removed below.
    groups[MARKERS].tiles = markerTiles();

    // A group with no tiles, such as Hazards when no definition has that kind, writes no tileset.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [](const PaletteGroup& group) { return group.tiles.empty(); }),
                 groups.end());
    return groups;
}
} // namespace TiledPalette
