/*
 * Implements the reader's getters. Each one goes through `find`, which returns null once the
 * element is refused, so after the first problem every later getter returns its fallback without
 * touching the element. `refuse` records only the first problem, so `getProblem` names the
 * earliest failing key in call order. Required getters call `find` with `required` set to refuse a
 * missing key, then reuse the optional getter, which looks the key up again, for type and range
 * checks. `extraString` is the one getter that reports into a caller's string instead of refusing.
 */
#include "level/JsonElementReader.h"

#include <cfloat>
#include <cmath>

namespace Grimvale
{
// A non-object element is refused at once, so `find` never calls FindMember on it.
JsonElementReader::JsonElementReader(const rapidjson::Value& initElement, std::string initWhere)
    : element(initElement), where(std::move(initWhere))
{
    if (!element.IsObject())
        problem = where + ": is not an object";
}

const rapidjson::Value* JsonElementReader::find(const char* key, bool required)
{
    if (!isAccepted())
        return nullptr;
    const auto member = element.FindMember(key);
    if (member == element.MemberEnd())
    {
        // An absent optional key gives null without a problem.
        if (required)
            refuse(key, "is missing");
        return nullptr;
    }
    return &member->value;
}

void JsonElementReader::refuse(const char* key, const char* what)
{
    // Keeps the first problem; later ones are dropped.
    if (isAccepted())
        problem = where + ": \"" + key + "\" " + what;
}

float JsonElementReader::requiredNumber(const char* key)
{
    // A missing "speed" refuses with "is missing" and gives 0; a present one is looked up again by
    // `optionalNumber` for its checks.
    return find(key, true) ? optionalNumber(key, 0.0F) : 0.0F;
}

float JsonElementReader::optionalNumber(const char* key, float fallback)
{
    const auto* value = find(key, false);
    if (!value)
        return fallback;
    if (!value->IsNumber())
    {
        refuse(key, "is not a number");
        return fallback;
    }
    const double number = value->GetDouble();
    // Written as a negated `<=` so a non-finite value also fails; 1e39 exceeds FLT_MAX and is
    // refused.
    if (!(std::fabs(number) <= static_cast<double>(FLT_MAX)))
    {
        refuse(key, "is out of range");
        return fallback;
    }
    return static_cast<float>(number);
}

int32_t JsonElementReader::requiredInt(const char* key)
{
    return find(key, true) ? optionalInt(key, 0) : 0;
}

int32_t JsonElementReader::optionalInt(const char* key, int32_t fallback)
{
    const auto* value = find(key, false);
    if (!value)
        return fallback;
    if (!value->IsInt())
    {
        // A number that is neither Int nor double is an integer too large for int32, e.g.
        // 3000000000, and is out of range; 2.5 or "2" is not an integer.
        refuse(key, value->IsNumber() && !value->IsDouble() ? "is out of range" : "is not an integer");
        return fallback;
    }
    return value->GetInt();
}

uint32_t JsonElementReader::requiredUnsigned(const char* key)
{
    return find(key, true) ? optionalUnsigned(key, 0) : 0;
}

uint32_t JsonElementReader::optionalUnsigned(const char* key, uint32_t fallback)
{
    return presentUnsigned(key).value_or(fallback);
}

std::optional<uint32_t> JsonElementReader::presentUnsigned(const char* key)
{
    const auto* value = find(key, false);
    if (!value)
        return std::nullopt;
    if (!value->IsUint())
    {
        // -1 is an integer but not unsigned, so it is reported out of range rather than not an
        // unsigned integer.
        refuse(key,
               value->IsNumber() && !value->IsDouble() ? "is out of range" : "is not an unsigned integer");
        return std::nullopt;
    }
    return value->GetUint();
}

bool JsonElementReader::requiredBool(const char* key)
{
    return find(key, true) ? optionalBool(key, false) : false;
}

bool JsonElementReader::optionalBool(const char* key, bool fallback)
{
    return presentBool(key).value_or(fallback);
}

std::optional<bool> JsonElementReader::presentBool(const char* key)
{
    const auto* value = find(key, false);
    if (!value)
        return std::nullopt;
    if (!value->IsBool())
    {
        refuse(key, "is not a bool");
        return std::nullopt;
    }
    return value->GetBool();
}

std::string JsonElementReader::requiredString(const char* key)
{
    return find(key, true) ? optionalString(key, {}) : std::string();
}

std::string JsonElementReader::optionalString(const char* key, const std::string& fallback)
{
    const auto* value = find(key, false);
    if (!value)
        return fallback;
    if (!value->IsString())
    {
        refuse(key, "is not a string");
        return fallback;
    }
    // The length is passed so the whole stored string is kept, embedded null characters included.
    return {value->GetString(), value->GetStringLength()};
}

std::string JsonElementReader::extraString(const char* key, const std::string& fallback,
                                           std::string& complaint)
{
    // Still goes through `find`, so on an already refused element it gives the fallback without a
    // complaint.
    const auto* value = find(key, false);
    if (!value)
        return fallback;
    if (!value->IsString())
    {
        complaint = where + ": \"" + key + "\" is not a string";
        return fallback;
    }
    return {value->GetString(), value->GetStringLength()};
}

const rapidjson::Value* JsonElementReader::optionalObject(const char* key)
{
    const auto* value = find(key, false);
    // Absent and refused both give null; only `isAccepted` tells them apart.
    if (value && !value->IsObject())
    {
        refuse(key, "is not an object");
        return nullptr;
    }
    return value;
}
} // namespace Grimvale
