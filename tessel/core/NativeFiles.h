#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The operating system's side of the file system: each platform compiles one implementation.
// Paths are UTF-8 on every platform.
namespace tessel::native
{
std::string workingDirectory();

// What a path names, as the readers and writers tell them apart (links followed).
enum class FileKind
{
    NOTHING, // nothing at the path, or it cannot be looked at
    REGULAR,
    FOLDER,
    PIPE,   // a named pipe (FIFO) or a socket
    DEVICE, // a character or block device, /dev/null among them
};
FileKind fileKind(const std::string& path);
// Why a reader or a writer refuses what is at a path: "a pipe, not a regular file".
inline const char* describeRefusal(FileKind kind)
{
    switch (kind)
    {
    case FileKind::FOLDER:
        return "a folder, not a regular file";
    case FileKind::PIPE:
        return "a pipe, not a regular file";
    case FileKind::DEVICE:
        return "a device, not a regular file";
    case FileKind::NOTHING:
    case FileKind::REGULAR:
        break;
    }
    return "not a regular file";
}

// Opens the regular file at a UTF-8 path for reading, whatever the system's narrow code page.
// Nothing else is opened, nor waited on: a folder, a pipe (whose open would wait for ever for a
// writer) or a device (which may never end) is refused at once, judged on the opened file itself,
// so nothing swapped in after a look at the path slips through. nullptr when not opened, with why
// in problem: "" when nothing is there, describeRefusal's words for what is not a regular file, or
// the system's reason, e.g. "Permission denied"; found (when given) says what is there.
std::FILE* openRegularFile(const std::string& path, std::string& problem, FileKind* found = nullptr);

// The folder of the running executable, or "" when it cannot be found.
std::string executableDirectory();
bool isAbsolute(const std::string& path);
bool isDirectory(const std::string& path);
// Whether anything (file, folder, device, pipe) is at the path; nothing is opened.
bool exists(const std::string& path);
bool isRegularFile(const std::string& path);
// Makes one directory level; an existing directory is fine.
void ensureDirectory(const std::string& path);
// The folder below which programs keep their data, or "" when there is none.
std::string dataHome();
// Marks the temporary files of replaceFile: "<path>.tmp-<process id>-<count>". Each writer has
// names of its own, so two programs writing the same file never take each other's.
constexpr const char* TEMPORARY_MARK = ".tmp-";
// Writes the bytes to a temporary file beside path, flushes them to disk and moves it over path,
// so a crash leaves either the old or the new file, never a torn one. A symbolic link at path is
// followed to its last target, which is the file replaced (the temporary file goes beside it), so
// the link stays a link (POSIX; Windows replaces what is at path). Only a regular file or nothing
// is replaced: a folder, pipe or device there is kept and the write refused. On failure the old
// file is left as it was and reason (when given) says why, e.g. "No space left on device" or "a
// pipe, not a regular file".
bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count,
                 std::string* reason = nullptr);
// An output of a run (a report, a picture): replaced as replaceFile does, but a device or a pipe
// at path (/dev/stdout, /dev/null, a pipe a reader waits on) is written straight into, never
// replaced; a pipe without a reader fails at once instead of waiting for one. On Windows, devices
// and pipes are refused as replaceFile refuses them.
bool writeOutput(const std::string& path, const unsigned char* bytes, std::size_t count,
                 std::string* reason = nullptr);
// The names of the entries of a folder (not "." or ".."); empty when it cannot be listed.
std::vector<std::string> listFolder(const std::string& folder);
} // namespace tessel::native
