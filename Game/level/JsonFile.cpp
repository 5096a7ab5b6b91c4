#include "level/JsonFile.h"

#include "tessel/core/Engine.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/NativeFiles.h"

#include <rapidjson/filereadstream.h>

#include <cstdio>
#include <memory>

namespace Grimvale
{
namespace
{
constexpr std::size_t READ_BUFFER_SIZE = 65536;

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
} // namespace

std::string resolveDataFile(const std::string& fileName)
{
    if (const auto& fileSystem = tessel::theEngine().getFileSystem())
        return fileSystem->getPath(fileName);
    return tessel::FileSystem::isRegularFile(fileName) ? fileName : std::string();
}

JsonFileStatus readJsonFile(const std::string& path, rapidjson::Document& document)
{
    if (path.empty())
        return JsonFileStatus::OPEN_FAILED;
    const std::unique_ptr<std::FILE, FileCloser> file(tessel::native::openFile(path, "rb"));
    if (!file)
        return JsonFileStatus::OPEN_FAILED;

    auto buffer = std::make_unique<char[]>(READ_BUFFER_SIZE);
    rapidjson::FileReadStream stream(file.get(), buffer.get(), READ_BUFFER_SIZE);
    document.ParseStream<rapidjson::kParseIterativeFlag>(stream);
    return document.HasParseError() ? JsonFileStatus::PARSE_FAILED : JsonFileStatus::LOADED;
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
