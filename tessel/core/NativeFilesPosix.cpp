#ifndef _WIN32
#include "tessel/core/NativeFiles.h"
#include "tessel/core/NativeProcess.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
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
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
        {
            // Nothing written without an error: the disk has no room left.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

FileKind kindOf(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return FileKind::REGULAR;
    if (S_ISDIR(status.st_mode))
        return FileKind::FOLDER;
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return FileKind::PIPE;
    return FileKind::DEVICE;
}

int openWithoutWaiting(const std::string& path, int flags)
{
    int file = -1;
    do
        file = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (file < 0 && errno == EINTR);
    return file;
}

// Closes the file and keeps errno as it was, so the reason given is the one that mattered.
void closeKeepingError(int file)
{
    const int error = errno;
    ::close(file);
    errno = error;
}

bool stopNotWaiting(int file)
{
    const int flags = ::fcntl(file, F_GETFL);
    return flags >= 0 && ::fcntl(file, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Links in a chain longer than this never end, as the system's own lookups judge.
constexpr int MAX_LINKS = 40;

// The last target of the links at path (path itself when it is no link), each relative target
// taken from its link's own folder. False with errno set when the chain does not end.
bool followLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int links = 0; links < MAX_LINKS; ++links)
    {
        struct stat status
        {
        };
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.c_str(), buffer, sizeof(buffer));
        if (length < 0)
            return false;
        if (static_cast<std::size_t>(length) >= sizeof(buffer))
        {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string next(buffer, static_cast<std::size_t>(length));
        const auto slash = target.rfind('/');
        if (!next.empty() && next[0] != '/' && slash != std::string::npos)
            next = target.substr(0, slash + 1) + next;
        target = next;
    }
    errno = ELOOP;
    return false;
}

// Where replaceFile puts the bytes: the last target of the links at path, when it is a regular
// file or nothing; "" with why in reason otherwise.
std::string replacedFile(const std::string& path, std::string& reason)
{
    struct stat atPath
    {
    };
    const bool present = ::stat(path.c_str(), &atPath) == 0;
    if (present && !S_ISREG(atPath.st_mode))
    {
        reason = describeRefusal(kindOf(atPath));
        return {};
    }
    std::string target;
    if (!followLinks(path, target))
    {
        reason = std::strerror(errno);
        return {};
    }
    // A link the system follows but its text does not name (/proc/self/fd/1 of a deleted file)
    // has no folder to write beside.
    struct stat atTarget
    {
    };
    if (present && target != path && (::lstat(target.c_str(), &atTarget) != 0 || !S_ISREG(atTarget.st_mode)))
    {
        reason = "a link whose target has no name to write beside";
        return {};
    }
    return target;
}

// Writes into the device or pipe at path as it is. SIGPIPE is held back meanwhile: a reader
// leaving half-way fails the write instead of ending the process.
bool writeStream(const std::string& path, const unsigned char* bytes, std::size_t count, std::string* reason)
{
    const auto fail = [reason](const std::string& why)
    {
        if (reason)
            *reason = why;
        return false;
    };
    // A pipe nobody reads refuses a writer that does not wait (ENXIO).
    const int file = openWithoutWaiting(path, O_WRONLY);
    if (file < 0)
        return fail(errno == ENXIO ? "a pipe that nobody reads" : std::strerror(errno));
    struct stat status
    {
    };
    if (::fstat(file, &status) != 0 || !stopNotWaiting(file))
    {
        closeKeepingError(file);
        return fail(std::strerror(errno));
    }
    const FileKind kind = kindOf(status);
    if (kind != FileKind::PIPE && kind != FileKind::DEVICE)
    {
        // Swapped for a file or folder since the look: written, it would be only half replaced.
        ::close(file);
        return fail("it changed while it was opened");
    }
    sigset_t pipeSignal;
    sigset_t previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    bool written = writeAll(file, bytes, count);
    int error = written ? 0 : errno;
    if (!written && error == EPIPE)
    {
        const timespec now{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (::close(file) != 0 && written)
    {
        written = false;
        error = errno;
    }
    return written || fail(std::strerror(error));
}
} // namespace

FileKind fileKind(const std::string& path)
{
    struct stat status
    {
    };
    return ::stat(path.c_str(), &status) == 0 ? kindOf(status) : FileKind::NOTHING;
}

std::FILE* openRegularFile(const std::string& path, std::string& problem, FileKind* found)
{
    problem.clear();
    const auto refuse = [&](FileKind kind)
    {
        problem = describeRefusal(kind);
        if (found)
            *found = kind;
        return nullptr;
    };
    // A look first spares a device the open, which may do something of its own (rewind a tape).
    const FileKind seen = fileKind(path);
    if (found)
        *found = seen;
    if (seen != FileKind::NOTHING && seen != FileKind::REGULAR)
        return refuse(seen);
    const int file = openWithoutWaiting(path, O_RDONLY);
    if (file < 0)
    {
        if (errno != ENOENT)
            problem = std::strerror(errno);
        return nullptr;
    }
    struct stat status
    {
    };
    if (::fstat(file, &status) != 0)
    {
        closeKeepingError(file);
        problem = std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(status.st_mode))
    {
        ::close(file);
        return refuse(kindOf(status));
    }
    if (found)
        *found = FileKind::REGULAR;
    std::FILE* opened = stopNotWaiting(file) ? ::fdopen(file, "rb") : nullptr;
    if (!opened)
    {
        closeKeepingError(file);
        problem = std::strerror(errno);
    }
    return opened;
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

bool exists(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0;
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

bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count, std::string* reason)
{
    std::string refusal;
    const std::string target = replacedFile(path, refusal);
    if (target.empty())
    {
        if (reason)
            *reason = refusal;
        return false;
    }
    // The process id keeps two programs apart, the count two writes of one program; an old file
    // of a process that had the same id is stepped over.
    static std::atomic<unsigned long> made{0};
    const std::string stem = target + TEMPORARY_MARK + std::to_string(processId()) + "-";
    std::string temporary;
    int file = -1;
    do
    {
        temporary = stem + std::to_string(made++);
        file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    } while (file < 0 && errno == EEXIST);
    if (file < 0)
    {
        if (reason)
            *reason = std::strerror(errno);
        return false;
    }
    // The bytes must be on disk before the rename makes them the file.
    bool done = writeAll(file, bytes, count) && ::fsync(file) == 0;
    int error = done ? 0 : errno;
    if (::close(file) != 0 && done)
    {
        done = false;
        error = errno;
    }
    if (done && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        done = false;
        error = errno;
    }
    if (!done)
    {
        ::unlink(temporary.c_str());
        if (reason)
            *reason = std::strerror(error);
    }
    return done;
}

bool writeOutput(const std::string& path, const unsigned char* bytes, std::size_t count, std::string* reason)
{
    const FileKind kind = fileKind(path);
    if (kind == FileKind::PIPE || kind == FileKind::DEVICE)
        return writeStream(path, bytes, count, reason);
    return replaceFile(path, bytes, count, reason);
}

std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (!directory)
        return names;
    while (const dirent* entry = ::readdir(directory))
    {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(directory);
    return names;
}
} // namespace tessel::native
#endif
