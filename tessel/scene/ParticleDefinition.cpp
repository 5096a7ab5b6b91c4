/*
 * Builds a particle definition from a JSON file. load parses the document, then a reader walks
 * tables that pair key names with member pointers. Each key that is present overwrites the
 * default, and an absent key leaves it as it is. A key holding a value of the wrong type or range
 * is logged and makes load return null. After reading, the emission rate is derived from the
 * particle count and the lifespan.
 */
#include "tessel/scene/ParticleDefinition.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace tessel::scene
{
namespace
{
using Definition = ParticleDefinition;

// Pairs a JSON key with the float member it fills, so one loop reads every scalar.
struct FloatKey
{
    const char* name;
    float Definition::*member;
};

// Names the separate x and y keys for one vector member.
struct VectorKey
{
    const char* x;
    const char* y;
    Vector2 Definition::*member;
};

// Only the prefix is stored; readColor appends Red, Green, Blue and Alpha, as in startColorRed.
struct ColorKey
{
    const char* prefix;
    Definition::ColorF Definition::*member;
};

constexpr FloatKey FLOAT_KEYS[] = {
    {"duration", &Definition::duration},
    {"particleLifespan", &Definition::particleLifespan},
    {"particleLifespanVariance", &Definition::particleLifespanVariance},
    {"speed", &Definition::speed},
    {"speedVariance", &Definition::speedVariance},
    {"startParticleSize", &Definition::startParticleSize},
    {"startParticleSizeVariance", &Definition::startParticleSizeVariance},
    {"finishParticleSize", &Definition::finishParticleSize},
    {"finishParticleSizeVariance", &Definition::finishParticleSizeVariance},
    {"angle", &Definition::angle},
    {"angleVariance", &Definition::angleVariance},
    {"rotationStart", &Definition::rotationStart},
    {"rotationStartVariance", &Definition::rotationStartVariance},
    {"rotationEnd", &Definition::rotationEnd},
    {"rotationEndVariance", &Definition::rotationEndVariance},
    {"rotatePerSecond", &Definition::rotatePerSecond},
    {"rotatePerSecondVariance", &Definition::rotatePerSecondVariance},
    {"minRadius", &Definition::minRadius},
    {"minRadiusVariance", &Definition::minRadiusVariance},
    {"maxRadius", &Definition::maxRadius},
    {"maxRadiusVariance", &Definition::maxRadiusVariance},
    {"radialAcceleration", &Definition::radialAcceleration},
    {"radialAccelVariance", &Definition::radialAccelVariance},
    {"tangentialAcceleration", &Definition::tangentialAcceleration},
    {"tangentialAccelVariance", &Definition::tangentialAccelVariance},
};

// These keys end in a lower-case x or y, as in gravityx and gravityy.
constexpr VectorKey VECTOR_KEYS[] = {
    {"sourcePositionx", "sourcePositiony", &Definition::sourcePosition},
    {"sourcePositionVariancex", "sourcePositionVariancey", &Definition::sourcePositionVariance},
    {"gravityx", "gravityy", &Definition::gravity},
};

constexpr ColorKey COLOR_KEYS[] = {
    {"startColor", &Definition::startColor},
    {"startColorVariance", &Definition::startColorVariance},
    {"finishColor", &Definition::finishColor},
    {"finishColorVariance", &Definition::finishColorVariance},
};

// Reads the keys of one particle file. A key that is present must hold a usable value: a file
// made for another particle format shares key names with other meanings and is refused.
class ParticleFileReader
{
public:
    ParticleFileReader(const std::string& particleFilename, const rapidjson::Value& fileRoot)
        : filename(particleFilename), root(fileRoot)
    {
    }

    // Reading stops at the first refused key, and members already read stay overwritten in the
    // definition.
    bool read(Definition& definition)
    {
        for (const FloatKey& key : FLOAT_KEYS)
            if (!readFloat(key.name, definition.*key.member))
                return false;
        for (const VectorKey& key : VECTOR_KEYS)
            if (!readFloat(key.x, (definition.*key.member).x) ||
                !readFloat(key.y, (definition.*key.member).y))
                return false;
        for (const ColorKey& key : COLOR_KEYS)
            if (!readColor(key.prefix, definition.*key.member))
                return false;
        return readIntegers(definition) && readBool("absolutePosition", definition.absolutePosition) &&
               readBool("rotationIsDir", definition.rotationIsDir) && readTextureName(definition);
    }

private:
    bool readIntegers(Definition& definition)
    {
        // The current values are copied into int32_t temporaries, so readInt serves every field
        // and an absent key keeps the default.
        int32_t emitterType = static_cast<int32_t>(definition.emitterType);
        int32_t maxParticles = static_cast<int32_t>(definition.maxParticles);
        int32_t yCoordFlipped = definition.yCoordFlipped ? 1 : 0;
        if (!readInt("blendFuncSource", definition.blendFuncSource) ||
            !readInt("blendFuncDestination", definition.blendFuncDestination) ||
            !readInt("emitterType", emitterType) || !readInt("maxParticles", maxParticles) ||
            !readInt("yCoordFlipped", yCoordFlipped))
            return false;

        // An unknown emitter type is ignored and the default kept, without refusing the file.
        if (emitterType == static_cast<int32_t>(Definition::EmitterType::GRAVITY) ||
            emitterType == static_cast<int32_t>(Definition::EmitterType::RADIUS))
            definition.emitterType = static_cast<Definition::EmitterType>(emitterType);
        // Checked before the unsigned cast, which would turn -1 into a huge count.
        if (maxParticles < 0)
            return refuse("maxParticles");
        definition.maxParticles = static_cast<uint32_t>(maxParticles);
        // A count above MAX_PARTICLES is logged and lowered to that limit rather than refused.
        if (definition.maxParticles > Definition::MAX_PARTICLES)
        {
            log("Particle file %s asks for %u particles; clamped to %u", filename.c_str(),
                definition.maxParticles, Definition::MAX_PARTICLES);
            definition.maxParticles = Definition::MAX_PARTICLES;
        }
        // Only exactly 1 sets the flag; 0, 2 and -1 all clear it.
        definition.yCoordFlipped = yCoordFlipped == 1;
        return true;
    }

    bool readTextureName(Definition& definition)
    {
        const auto found = root.FindMember("textureFileName");
        // An absent texture name keeps the default.
        if (found == root.MemberEnd())
            return true;
        if (!found->value.IsString())
            return refuse("textureFileName");
        // The string is built from pointer and length, so embedded null characters are kept.
        definition.textureFilename = FileSystem::getContainedName(
            std::string(found->value.GetString(), found->value.GetStringLength()),
            "Particle file " + filename);
        return true;
    }

    bool readColor(const std::string& prefix, Definition::ColorF& color)
    {
        // The && chain stops at the first refused channel; the prefix finishColor reads
        // finishColorRed through finishColorAlpha.
        return readFloat((prefix + "Red").c_str(), color.r) &&
               readFloat((prefix + "Green").c_str(), color.g) &&
               readFloat((prefix + "Blue").c_str(), color.b) &&
               readFloat((prefix + "Alpha").c_str(), color.a);
    }

    bool readFloat(const char* key, float& result)
    {
        const auto found = root.FindMember(key);
        if (found == root.MemberEnd())
            return true;
        // A number beyond the float range, such as 1e39, is refused rather than cast down to a
        // float.
        if (!found->value.IsNumber() || std::fabs(found->value.GetDouble()) > FLT_MAX)
            return refuse(key);
        result = static_cast<float>(found->value.GetDouble());
        return true;
    }

    // Plist converters write some integers as reals ("1" or "1.0"); a whole number is accepted either way.
    bool readInt(const char* key, int32_t& result)
    {
        const auto found = root.FindMember(key);
        if (found == root.MemberEnd())
            return true;
        if (!found->value.IsNumber())
            return refuse(key);
        const double value = found->value.GetDouble();
        // Example: 2.0 passes as 2, while 2.5 or 3e9 is refused; the range test keeps the cast
        // defined.
        if (value != std::floor(value) || value < INT32_MIN || value > INT32_MAX)
            return refuse(key);
        result = static_cast<int32_t>(value);
        return true;
    }

    bool readBool(const char* key, bool& result)
    {
        const auto found = root.FindMember(key);
        if (found == root.MemberEnd())
            return true;
        // A number counts as true when it is nonzero, so 1 and 0.5 give true and 0 gives false.
        if (found->value.IsBool())
            result = found->value.GetBool();
        else if (found->value.IsNumber())
            result = found->value.GetDouble() != 0.0;
        else
            return refuse(key);
        return true;
    }

    // Logs the key and returns false, so callers can return its result directly.
    bool refuse(const char* key)
    {
        log("Particle file %s: \"%s\" holds a value of the wrong type", filename.c_str(), key);
        return false;
    }

    // Both are held by reference, so the reader must not outlive the caller's filename and
    // document; load uses it within one statement.
    const std::string& filename;
    const rapidjson::Value& root;
};
} // namespace

std::shared_ptr<ParticleDefinition> ParticleDefinition::load(const std::string& filename)
{
    rapidjson::Document document;
    if (!loadJsonFile(theEngine().getFileSystem().get(), filename, document))
        return nullptr;
    // Keys are looked up on the root, so an array or scalar at the top level is refused up front.
    if (!document.IsObject())
    {
        log("Particle file %s: the top level is not an object", filename.c_str());
        return nullptr;
    }

    auto definition = std::make_shared<ParticleDefinition>();
    if (!ParticleFileReader(filename, document).read(*definition))
        return nullptr;
    // Example: 500 particles with a lifespan of 2 give an emission rate of 250.
    definition->emissionRate = static_cast<float>(definition->maxParticles) / definition->particleLifespan;
    return definition;
}
} // namespace tessel::scene
