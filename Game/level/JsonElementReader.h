#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <optional>
#include <string>

namespace Grimvale
{
// Reads the keys of one JSON element by name with their types and ranges checked. The first
// missing or mistyped key marks the element as refused; the getters then return their fallbacks,
// so a caller reads every key and asks `isAccepted` once at the end.
class JsonElementReader
{
public:
    // `where` names the element in messages, e.g. `001.lvl, "objects" element 3`.
    JsonElementReader(const rapidjson::Value& element, std::string where);

    // Numbers accept integers and fractions and must fit a float.
    float requiredNumber(const char* key);
    float optionalNumber(const char* key, float fallback);
    // Integers have no fraction and fit a signed 32-bit value.
    int32_t requiredInt(const char* key);
    int32_t optionalInt(const char* key, int32_t fallback);
    // Unsigned integers fit an unsigned 32-bit value.
    uint32_t requiredUnsigned(const char* key);
    uint32_t optionalUnsigned(const char* key, uint32_t fallback);
    std::optional<uint32_t> presentUnsigned(const char* key);
    bool requiredBool(const char* key);
    bool optionalBool(const char* key, bool fallback);
    std::optional<bool> presentBool(const char* key);
    std::string requiredString(const char* key);
    std::string optionalString(const char* key, const std::string& fallback);
    // An optional string that is only an extra: a value of another type leaves the element
    // accepted, gives the fallback and puts "<where>: <what is wrong>" into `complaint`.
    std::string extraString(const char* key, const std::string& fallback, std::string& complaint);
    // An optional nested object; null when absent (a value of another type refuses the element).
    const rapidjson::Value* optionalObject(const char* key);

    bool isAccepted() const { return problem.empty(); }
    // "<where>: <what is wrong>", empty while accepted.
    const std::string& getProblem() const { return problem; }

private:
    const rapidjson::Value* find(const char* key, bool required);
    void refuse(const char* key, const char* what);

    const rapidjson::Value& element;
    std::string where;
    std::string problem;
};
} // namespace Grimvale
