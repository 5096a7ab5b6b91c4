/*
 * Turns data-file names into paths by trying a list of search folders in order, and offers static
 * helpers for save folders, names written inside data files and leftovers of crash-safe writes.
 * searchFolders builds that list from the working directory and the executable's folder, each
 * followed by the resource paths, and getPath takes the first candidate that isCandidate accepts.
 * getContainedName keeps names read from data files inside those folders. removeStrayTemporaries
 * uses getTemporaryOwner to read the writer's process id from a temporary file's name, and removes
 * the file only when that process no longer runs.
 */
#include "tessel/core/FileSystem.h"

#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"
#include "tessel/core/NativeProcess.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>
#include <system_error>

namespace tessel
{
using native::ensureDirectory;
using native::executableDirectory;
using native::isAbsolute;
using native::workingDirectory;

void FileSystem::addResourcePath(const std::string& directory)
{
    // A folder already added is not added again, so the first addition fixes its place in the
    // search order.
    if (std::find(resourcePaths.begin(), resourcePaths.end(), directory) == resourcePaths.end())
        resourcePaths.push_back(directory);
}

bool FileSystem::isRegularFile(const std::string& path)
{
    return native::isRegularFile(path);
}

namespace
{
// Whether a candidate path names a regular file; a folder, pipe or device there is passed over
// with one line, as a reader would never wait on it.
bool isCandidate(const std::string& path)
{
    const native::FileKind kind = native::fileKind(path);
    if (kind != native::FileKind::REGULAR && kind != native::FileKind::NOTHING)
        log("Passing over %s: %s", path.c_str(), native::describeRefusal(kind));
    return kind == native::FileKind::REGULAR;
}
} // namespace

std::vector<std::string> FileSystem::searchFolders() const
{
    std::vector<std::string> folders;
    // Example: working directory /game, executable folder /opt/bin, resource path "data" gives
    // /game, /game/data, /opt/bin, /opt/bin/data. An absolute resource path is listed after both
    // bases.
    for (const std::string& base : {workingDirectory(), executableDirectory()})
    {
        // executableDirectory gives "" when it cannot be found; that base and its resource paths
        // are then left out.
        if (base.empty())
            continue;
        folders.push_back(base);
        for (const auto& resourcePath : resourcePaths)
            folders.push_back(isAbsolute(resourcePath) ? resourcePath
                                                       : base + DIRECTORY_SEPARATOR + resourcePath);
    }
    return folders;
}

std::string FileSystem::getPath(const std::string& filename) const
{
    if (filename.empty())
        return {};
    // An absolute name is checked as given and is never joined to a search folder.
    if (isAbsolute(filename))
        return isCandidate(filename) ? filename : std::string();
    for (const auto& folder : searchFolders())
    {
        const std::string candidate = folder + DIRECTORY_SEPARATOR + filename;
        // The first regular file wins. A pipe or folder in an earlier folder is logged and the
        // search goes on.
        if (isCandidate(candidate))
            return candidate;
    }
    return {};
}

std::string FileSystem::getSaveDirectory(const std::string& developer, const std::string& application)
{
    std::string path = native::dataHome();
    path += DIRECTORY_SEPARATOR + developer;
    // ensureDirectory makes one level only, so each level is made in turn.
    ensureDirectory(path);
    path += DIRECTORY_SEPARATOR + application;
    ensureDirectory(path);
    return path;
}

void FileSystem::createDirectories(const std::string& path)
{
    // Each level in turn from the top; a leading separator starts no level of its own.
    for (std::size_t end = path.find_first_of("/\\", 1); end != std::string::npos;
         end = path.find_first_of("/\\", end + 1))
        ensureDirectory(path.substr(0, end));
    // The last level has no separator after it, so the loop never reaches it. Example: "a/b/c"
    // makes "a", then "a/b", then "a/b/c".
    ensureDirectory(path);
}

std::string FileSystem::getExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    // Only the last dot counts: "hero.tar.png" gives "png".
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string FileSystem::getLocalName(const std::string& name)
{
    const bool hasDrive =
        name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    const bool hasRoot = !name.empty() && name[0] == '/';
    // A relative name such as "art/hero.png" comes back unchanged.
    if (!hasDrive && !hasRoot && name.find('\\') == std::string::npos)
        return name;
    const auto separator = name.find_last_of("\\/");
    if (separator != std::string::npos)
        return name.substr(separator + 1);
    // Example: "D:\\art\\hero.png" gives "hero.png". "C:hero.png" has no separator, so dropping
    // the drive gives "hero.png".
    return hasDrive ? name.substr(2) : name;
}

std::string FileSystem::getContainedName(const std::string& name, const std::string& dataFile)
{
    const std::string local = getLocalName(name);
    // The loop splits on '/' only. It also visits the empty component after a trailing slash.
    // "a/../b" is refused, but "..." is not, because the whole component must equal "..".
    for (std::size_t start = 0; start <= local.size();)
    {
        std::size_t end = local.find('/', start);
        if (end == std::string::npos)
            end = local.size();
        if (local.compare(start, end - start, "..") == 0)
        {
            log("%s names \"%s\", a file outside the resource folders; not opened", dataFile.c_str(),
                name.c_str());
            return {};
        }
        start = end + 1;
    }
    return local;
}

unsigned long FileSystem::getTemporaryOwner(const std::string& name)
{
    const std::string mark = native::TEMPORARY_MARK;
    const auto at = name.rfind(mark);
    // Nothing before the mark means there is no written name to match against ownNames.
    if (at == std::string::npos || at == 0)
        return 0;
    const std::string tail = name.substr(at + mark.size());
    const auto dash = tail.find('-');
    const auto isNumber = [](const std::string& text, std::size_t longest)
    {
        return !text.empty() && text.size() <= longest &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // A process id has at most ten digits (32 bits), a count at most twenty (64 bits).
    if (dash == std::string::npos || !isNumber(tail.substr(0, dash), 10) ||
        !isNumber(tail.substr(dash + 1), 20))
        return 0;
    // At most ten digits cannot overflow unsigned long long. Example: "save.json.tmp-4821-7" gives
    // 4821.
    unsigned long long owner = 0;
    for (std::size_t i = 0; i < dash; ++i)
        owner = owner * 10 + static_cast<unsigned long long>(tail[i] - '0');
    // A value too large for unsigned long reads as 0, so the name is not treated as a temporary
    // file.
    return owner <= std::numeric_limits<unsigned long>::max() ? static_cast<unsigned long>(owner) : 0;
}

std::vector<std::string> FileSystem::removeStrayTemporaries(const std::string& folder,
                                                            const std::vector<std::string>& ownNames)
{
    std::vector<std::string> removed;
    for (const auto& name : native::listFolder(folder))
    {
        const unsigned long owner = getTemporaryOwner(name);
        if (owner == 0)
            continue;
        const std::string written = name.substr(0, name.rfind(native::TEMPORARY_MARK));
        if (std::find(ownNames.begin(), ownNames.end(), written) == ownNames.end() ||
            native::isProcessRunning(owner))
            continue;
        const std::string path = folder + DIRECTORY_SEPARATOR + name;
        // A folder or pipe whose name looks like a temporary file is left alone.
        if (!isRegularFile(path))
            continue;
        std::error_code error;
        // The error_code overload means a failed removal is skipped quietly, and only files
        // actually removed are returned.
        if (std::filesystem::remove(std::filesystem::u8path(path), error))
            removed.push_back(name);
    }
    return removed;
}

bool FileSystem::moveAside(const std::string& path, const std::string& aside, std::string* reason)
{
    const auto from = std::filesystem::u8path(path);
    const auto to = std::filesystem::u8path(aside);
    std::error_code error;
    std::filesystem::rename(from, to, error);
    // Where a rename does not replace a file, the older one goes first.
    std::error_code ignored;
    // The retry happens only when a regular file is at the destination. A folder there keeps the
    // first error.
    if (error && std::filesystem::is_regular_file(to, ignored))
    {
        std::filesystem::remove(to, ignored);
        std::filesystem::rename(from, to, error);
    }
    if (error && reason)
        *reason = error.message();
    return !error;
}
} // namespace tessel
