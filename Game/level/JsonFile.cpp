#include "level/JsonFile.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"

namespace Grimvale
{
std::string resolveDataFile(const std::string& fileName)
{
    if (const auto& fileSystem = tessel::theEngine().getFileSystem())
        return fileSystem->getPath(fileName);
    return tessel::FileSystem::isRegularFile(fileName) ? fileName : std::string();
}

JsonFileStatus readJsonFile(const std::string& path, rapidjson::Document& document)
{
    std::string contents;
    if (!tessel::readWholeFile(path, contents))
        return JsonFileStatus::OPEN_FAILED;
    return tessel::parseJson(contents, document) ? JsonFileStatus::LOADED : JsonFileStatus::PARSE_FAILED;
}

JsonFileStatus readJsonFile(const std::string& fileName, const std::string& path,
                            rapidjson::Document& document, ProblemList& problems)
{
    const JsonFileStatus status = readJsonFile(path, document);
    if (status == JsonFileStatus::OPEN_FAILED)
        problems.report("Failed to open " + fileName);
    else if (status == JsonFileStatus::PARSE_FAILED)
        problems.report("Failed to parse " + fileName + ": " +
                        std::to_string(static_cast<unsigned>(document.GetParseError())));
    return status;
}

const rapidjson::Value* findArray(const rapidjson::Value& object, const char* key)
{
    if (!object.IsObject())
        return nullptr;
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}
} // namespace Grimvale
