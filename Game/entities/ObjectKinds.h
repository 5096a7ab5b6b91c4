#pragma once

#include "entities/ObjectKind.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Grimvale
{
// The "type" numbers of object definitions, as the definition files store them.
constexpr int32_t OBJECT_TYPE_PLAIN = 1;
constexpr int32_t OBJECT_TYPE_HAZARD = 3;
constexpr int32_t OBJECT_TYPE_ARROW = 4;
constexpr int32_t OBJECT_TYPE_BOUNCE_PAD = 5;
constexpr int32_t OBJECT_TYPE_EYES = 7;
constexpr int32_t OBJECT_TYPE_PORTAL = 8;
constexpr int32_t OBJECT_TYPE_STOP_SIGN = 10;
constexpr int32_t OBJECT_TYPE_ITEM = 11;
constexpr int32_t OBJECT_TYPE_BAT = 12;
constexpr int32_t OBJECT_TYPE_LEVER = 13;
constexpr int32_t OBJECT_TYPE_UPDRAFT = 14;

// The one list of the kinds of level object. The level builds its objects through it, the loading
// screen preloads its pictures, and the objectkinds tool writes it out for the level kit.
class ObjectKinds
{
public:
    // Every kind, the plain object first.
    static const std::vector<ObjectKind>& all();
    // The kind a definition's type selects: the plain object for a type without a kind of its own.
    static const ObjectKind& forType(int32_t type);
    // The pictures of every kind, each once, in the order of the list.
    static std::vector<std::string> pictures();
};
} // namespace Grimvale
