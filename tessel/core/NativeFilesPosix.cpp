#ifndef _WIN32
#include "tessel/core/NativeFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessel::native
{
namespace
{
bool writeAll(int file, const unsigned char* bytes, std::size_t count)
{
    while (count > 0)
    {
        const ssize_t written = ::write(file, bytes, count);
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}
} // namespace

std::FILE* openFile(const std::string& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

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
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isRegularFile(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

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

bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count)
{
    const std::string temporary = path + ".tmp";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return false;
    // The bytes must be on disk before the rename makes them the file.
    const bool stored = writeAll(file, bytes, count) && ::fsync(file) == 0;
    const bool closed = ::close(file) == 0;
    if (!stored || !closed || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
} // namespace tessel::native
#endif
