#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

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
bool isRegularFile(const std::string& path);
// Makes one directory level; an existing directory is fine.
void ensureDirectory(const std::string& path);
// The folder below which programs keep their data, or "" when there is none.
std::string dataHome();
// Writes the bytes to a temporary file beside path, flushes them to disk and moves it over path,
// so a crash leaves either the old or the new file, never a torn one.
bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count);
} // namespace tessel::native
