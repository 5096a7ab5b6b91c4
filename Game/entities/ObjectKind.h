#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Grimvale
{
class GameWorld;
class Object;
struct ObjectDefinition;

// Builds an object of one kind for a level file's entry: made and initialised, empty when its init
// fails. Only the plain kinds take the entry's physics flag; the others choose their own.
using ObjectFactory = std::shared_ptr<Object> (*)(uint32_t id,
                                                  const std::shared_ptr<const ObjectDefinition>& definition,
                                                  bool physicsEnabled, const std::weak_ptr<GameWorld>& scene);

// One kind of level object: the name the level tools know it by, the "type" its definitions give,
// how a level builds it, and the pictures it shows in play, which the loading screen loads ahead.
struct ObjectKind
{
    std::string name;
    int32_t type = 0;
    ObjectFactory make = nullptr;
    std::vector<std::string> pictures;
};
} // namespace Grimvale
