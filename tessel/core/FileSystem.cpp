#include "tessel/core/FileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel
{
namespace
{
std::string workingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof(buffer)) ? std::string(buffer) : std::string();
}

std::string executableDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (length <= 0)
        return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool isDirectory(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Makes one directory level; an existing directory is fine.
void ensureDirectory(const std::string& path)
{
    if (!isDirectory(path))
        mkdir(path.c_str(), 0755);
}

std::string dataHome()
{
    const char* xdgDataHome = std::getenv("XDG_DATA_HOME");
    if (xdgDataHome && xdgDataHome[0] == '/')
        return xdgDataHome;
    const char* home = std::getenv("HOME");
    if (!home || home[0] == '\0')
        return {};
    const std::string local = std::string(home) + "/.local";
    ensureDirectory(local);
    ensureDirectory(local + "/share");
    return local + "/share";
}
} // namespace

void FileSystem::addResourcePath(const std::string& directory)
{
    if (std::find(resourcePaths.begin(), resourcePaths.end(), directory) == resourcePaths.end())
        resourcePaths.push_back(directory);
}

bool FileSystem::isRegularFile(const std::string& path)
{
    struct stat status{};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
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
            folders.push_back(isAbsolute(resourcePath) ? resourcePath : base + DIRECTORY_SEPARATOR + resourcePath);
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
    std::string path = dataHome();
    path += DIRECTORY_SEPARATOR + developer;
    ensureDirectory(path);
    path += DIRECTORY_SEPARATOR + application;
    ensureDirectory(path);
    return path;
}

std::string FileSystem::getExtension(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string FileSystem::getLocalName(const std::string& name)
{
    const bool hasDrive = name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
    if (!hasDrive && name.find('\\') == std::string::npos)
        return name;
    const auto separator = name.find_last_of("\\/");
    if (separator != std::string::npos)
        return name.substr(separator + 1);
    return hasDrive ? name.substr(2) : name;
}
} // namespace tessel
