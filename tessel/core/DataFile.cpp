#include "tessel/core/DataFile.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <cstdio>

namespace tessel
{
bool readWholeFile(const std::string& path, std::string& contents)
{
    std::FILE* file = path.empty() ? nullptr : native::openFile(path, "rb");
    if (!file)
        return false;
    contents.clear();
    char buffer[16384];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

bool writeWholeFile(const std::string& path, const std::string& contents)
{
    // A crash while writing leaves the file as it was, never a torn one.
    return !path.empty() &&
           native::replaceFile(path, reinterpret_cast<const unsigned char*>(contents.data()), contents.size());
}

bool readDataFile(const FileSystem* fileSystem, const std::string& filename, std::string& contents)
{
    return readWholeFile(fileSystem ? fileSystem->getPath(filename) : filename, contents);
}

bool parseJson(const std::string& contents, rapidjson::Document& document)
{
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    const std::size_t start =
        contents.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    document.Parse<rapidjson::kParseIterativeFlag>(contents.data() + start, contents.size() - start);
    return !document.HasParseError();
}

bool loadJsonFile(const FileSystem* fileSystem, const std::string& filename, rapidjson::Document& document)
{
    std::string contents;
    if (!readDataFile(fileSystem, filename, contents))
    {
        log("Failed to open %s", filename.c_str());
        return false;
    }
    if (!parseJson(contents, document))
    {
        log("Failed to parse %s", filename.c_str());
        return false;
    }
    return true;
}
} // namespace tessel
