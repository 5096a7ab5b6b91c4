#include "tessel/core/FileSystem.h"

#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <algorithm>
#include <cctype>

namespace tessel
{
using native::ensureDirectory;
using native::executableDirectory;
using native::isAbsolute;
using native::workingDirectory;

void FileSystem::addResourcePath(const std::string& directory)
{
    if (std::find(resourcePaths.begin(), resourcePaths.end(), directory) == resourcePaths.end())
        resourcePaths.push_back(directory);
}

bool FileSystem::isRegularFile(const std::string& path)
{
    return native::isRegularFile(path);
}

std::vector<std::string> FileSystem::searchFolders() const
{
    std::vector<std::string> folders;
    for (const std::string& base : {workingDirectory(), executableDirectory()})
    {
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
    if (isAbsolute(filename))
        return isRegularFile(filename) ? filename : std::string();
    for (const auto& folder : searchFolders())
    {
        const std::string candidate = folder + DIRECTORY_SEPARATOR + filename;
        if (isRegularFile(candidate))
            return candidate;
    }
    return {};
}

std::string FileSystem::getSaveDirectory(const std::string& developer, const std::string& application)
{
    std::string path = native::dataHome();
    path += DIRECTORY_SEPARATOR + developer;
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
    ensureDirectory(path);
}

std::string FileSystem::getExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string FileSystem::getLocalName(const std::string& name)
{
    const bool hasDrive =
        name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    const bool hasRoot = !name.empty() && name[0] == '/';
    if (!hasDrive && !hasRoot && name.find('\\') == std::string::npos)
        return name;
    const auto separator = name.find_last_of("\\/");
    if (separator != std::string::npos)
        return name.substr(separator + 1);
    return hasDrive ? name.substr(2) : name;
}

std::string FileSystem::getContainedName(const std::string& name, const std::string& dataFile)
{
    const std::string local = getLocalName(name);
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
} // namespace tessel
