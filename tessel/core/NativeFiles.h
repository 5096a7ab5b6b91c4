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
// std::fopen for a UTF-8 path, whatever the system's narrow code page.
std::FILE* openFile(const std::string& path, const char* mode);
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
// so a crash leaves either the old or the new file, never a torn one. On failure the old file is
// left as it was and reason (when given) says what the system refused, e.g. "No space left on
// device".
bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count,
                 std::string* reason = nullptr);
// The names of the entries of a folder (not "." or ".."); empty when it cannot be listed.
std::vector<std::string> listFolder(const std::string& folder);
} // namespace tessel::native
