/*
 * Turns data-file names into paths and parsed JSON documents for the loaders, and reports failures
 * into a ProblemList. Definitions::load calls `resolveDataFile`, then the reporting
 * `readJsonFile`, then `findArray` and `isWithinCap` on each array it reads.
 */
#include "level/JsonFile.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"

namespace Grimvale
{
std::string resolveDataFile(const std::string& fileName)
{
    // The engine's file system takes precedence when there is one; otherwise the name is kept only
    // if it is an existing regular file.
    if (const auto& fileSystem = tessel::theEngine().getFileSystem())
        return fileSystem->getPath(fileName);
    return tessel::FileSystem::isRegularFile(fileName) ? fileName : std::string();
}

JsonFileStatus readJsonFile(const std::string& path, rapidjson::Document& document)
{
    std::string contents;
    // At most MAX_DATA_FILE_BYTES are read, so an oversized file is refused before parsing.
    // Missing, non-regular and failed reads all become OPEN_FAILED.
    switch (tessel::readBoundedFile(path, contents, tessel::MAX_DATA_FILE_BYTES))
    {
    case tessel::ReadStatus::READ:
        break;
    case tessel::ReadStatus::TOO_LARGE:
        return JsonFileStatus::TOO_LARGE;
    case tessel::ReadStatus::NOT_FOUND:
    case tessel::ReadStatus::NOT_REGULAR:
    case tessel::ReadStatus::FAILED:
        return JsonFileStatus::OPEN_FAILED;
    }
    return tessel::parseJson(contents, document) ? JsonFileStatus::LOADED : JsonFileStatus::PARSE_FAILED;
}

JsonFileStatus readJsonFile(const std::string& fileName, const std::string& path,
                            rapidjson::Document& document, ProblemList& problems)
{
    const JsonFileStatus status = readJsonFile(path, document);
    // LOADED reports nothing.
    if (status == JsonFileStatus::OPEN_FAILED)
        problems.report("Failed to open " + fileName);
    else if (status == JsonFileStatus::TOO_LARGE)
        problems.report("Failed to read " + fileName + ": more than " +
                        tessel::groupDigits(tessel::MAX_DATA_FILE_BYTES) +
                        " bytes, the most a data file may hold; not read");
    else if (status == JsonFileStatus::PARSE_FAILED)
        problems.report("Failed to parse " + fileName + ": " + tessel::describeParseError(document));
    return status;
}

bool isWithinCap(const rapidjson::Value& array, std::size_t cap, const std::string& where,
                 ProblemList& problems)
{
    // Exactly `cap` elements are allowed: with 10000, an array of 10000 passes and one of 10001 is
    // left out.
    if (array.Size() <= cap)
        return true;
    problems.report(where + " has " + tessel::groupDigits(array.Size()) + " elements, more than the " +
                    tessel::groupDigits(cap) + " it may hold; all are left out");
    return false;
}

const rapidjson::Value* findArray(const rapidjson::Value& object, const char* key)
{
    // A non-object gives null rather than a FindMember call on it.
    if (!object.IsObject())
        return nullptr;
    const auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}
} // namespace Grimvale
