/*
 * Lists and checks the level files of one folder in two steps. list keeps the names ending in the
 * extension, sorts them with FileNameOrder, caps their number and asks kindProblem for each
 * entry's kind and size without opening anything. checkContents later runs check on one entry,
 * which repeats kindProblem and then parses the file. Entries that list already refused are marked
 * checked, so checkContents never opens them.
 */
#include "level/LevelFolder.h"

#include "level/FileNameOrder.h"
#include "level/JsonFile.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Grimvale
{
namespace
{
std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Why the entry at the path is no file a level could be read from, or "" for a regular file
// within the cap. Only the entry's status is asked for: nothing is opened.
std::string kindProblem(const std::string& path)
{
    std::error_code error;
    const auto where = std::filesystem::u8path(path);
    // status follows symbolic links, so a link to a level file counts as the file it points to.
    const auto status = std::filesystem::status(where, error);
    if (error || !std::filesystem::exists(status))
        return error && error != std::errc::no_such_file_or_directory ? "cannot be read: " + error.message()
                                                                      : "not found";
    if (std::filesystem::is_directory(status))
        return "a folder, not a level file";
    if (!std::filesystem::is_regular_file(status))
        return "not a regular file (a device or a pipe)";
    const auto size = std::filesystem::file_size(where, error);
    if (error)
        return "cannot be read: " + error.message();
    if (size > tessel::MAX_DATA_FILE_BYTES)
        return "too large: more than " + tessel::groupDigits(tessel::MAX_DATA_FILE_BYTES) + " bytes";
    return {};
}

} // namespace

bool LevelFolder::isLevelFileName(const std::string& fileName)
{
    const std::size_t length = std::strlen(EXTENSION);
    // The name must be longer than the extension, so a file named just ".lvl" does not count.
    // "Bridge.LVL" matches because its tail is lowered before the comparison.
    return fileName.size() > length && lowerCase(fileName.substr(fileName.size() - length)) == EXTENSION;
}

std::string LevelFolder::titleOf(const std::string& fileName)
{
    // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept; "maps/Bridge.lvl" gives "Bridge".
    std::string name = fileName.substr(fileName.find_last_of("/\\") + 1);
    if (isLevelFileName(name))
        name.resize(name.size() - std::strlen(EXTENSION));
    return name;
}

std::string LevelFolder::check(const std::string& path)
{
    // Kind and size come first, so a folder, a pipe or an oversized file is never opened.
    const std::string kind = kindProblem(path);
    if (!kind.empty())
        return kind;
    rapidjson::Document document;
    switch (readJsonFile(path, document))
    {
    case JsonFileStatus::OPEN_FAILED:
        return "cannot be read";
    case JsonFileStatus::TOO_LARGE:
        return "too large: more than " + tessel::groupDigits(tessel::MAX_DATA_FILE_BYTES) + " bytes";
    case JsonFileStatus::PARSE_FAILED:
        return "not JSON: " + tessel::describeParseError(document);
    case JsonFileStatus::LOADED:
        break;
    }
    if (!document.IsObject())
        return "not a level: the root is not a JSON object";
    return {};
}

bool LevelFolder::checkContents(Entry& entry)
{
    // When the entry is already checked, nothing is read again, and false tells the caller nothing
    // changed.
    if (entry.checked)
        return false;
    entry.problem = check(entry.path);
    entry.checked = true;
    return true;
}

std::vector<LevelFolder::Entry> LevelFolder::list(const std::string& folder)
{
    std::vector<std::string> names = tessel::native::listFolder(folder);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return !isLevelFileName(name); }),
                names.end());
    std::sort(names.begin(), names.end(), FileNameOrder());
    // The cap is applied after sorting, so the entries kept are the first ones in name order.
    if (names.size() > MAX_ENTRIES)
    {
        tessel::log("%s holds %s level files; only the first %s are listed", folder.c_str(),
                    tessel::groupDigits(names.size()).c_str(), tessel::groupDigits(MAX_ENTRIES).c_str());
        names.resize(MAX_ENTRIES);
    }
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names)
    {
        Entry entry{name, titleOf(name), folder + tessel::DIRECTORY_SEPARATOR + name, {}};
        entry.problem = kindProblem(entry.path);
        // Only a refused entry is marked checked; a regular file waits for checkContents.
        entry.checked = !entry.problem.empty();
        entries.push_back(std::move(entry));
    }
    return entries;
}
} // namespace Grimvale
