#include "tessel/core/NativeFiles.h"
#include "tessel/core/NativeProcess.h"
#include "tessel/core/win/WideText.h"

#include "tessel/core/win/WindowsHeaders.h"
#include <shlobj.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <io.h>
#include <sys/stat.h>

namespace tessel::native
{
namespace
{
// The folder id of the all-users application-data folder.
constexpr int COMMON_APPDATA_FOLDER = 35;

bool hasMode(const std::string& path, unsigned short mode)
{
    struct _stat64 status
    {
    };
    return _wstat64(win::toWide(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) == mode;
}

// The system's words for an error code, without the line feed it ends with.
std::string errorText(DWORD code)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || !text)
        return "error " + std::to_string(code);
    std::wstring message(text, length);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
        message.pop_back();
    return win::toUtf8(message);
}
} // namespace

FileKind fileKind(const std::string& path)
{
    struct _stat64 status
    {
    };
    if (_wstat64(win::toWide(path).c_str(), &status) != 0)
        return FileKind::NOTHING;
    switch (status.st_mode & _S_IFMT)
    {
    case _S_IFREG:
        return FileKind::REGULAR;
    case _S_IFDIR:
        return FileKind::FOLDER;
    case _S_IFIFO:
        return FileKind::PIPE;
    default:
        return FileKind::DEVICE;
    }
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
    const FileKind seen = fileKind(path);
    if (found)
        *found = seen;
    if (seen != FileKind::NOTHING && seen != FileKind::REGULAR)
        return refuse(seen);
    std::FILE* file = _wfopen(win::toWide(path).c_str(), L"rb");
    if (!file)
    {
        if (errno != ENOENT)
            problem = std::strerror(errno);
        return nullptr;
    }
    // Judged again on the opened file: a device name (NUL, CON) or a pipe is no file on disk.
    const DWORD type = GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))));
    if (type != FILE_TYPE_DISK)
    {
        std::fclose(file);
        return refuse(type == FILE_TYPE_PIPE ? FileKind::PIPE : FileKind::DEVICE);
    }
    if (found)
        *found = FileKind::REGULAR;
    return file;
}

std::string workingDirectory()
{
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0)
        return {};
    std::wstring buffer(length, L'\0');
    if (GetCurrentDirectoryW(length, buffer.data()) == 0)
        return {};
    return win::toUtf8(buffer.c_str());
}

std::string executableDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = 0;
    // Long paths need a longer buffer than MAX_PATH; grow until the name fits.
    while ((length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()))) >=
           buffer.size())
        buffer.resize(buffer.size() * 2);
    if (length == 0)
        return {};
    buffer.resize(length);
    const auto separator = buffer.find_last_of(L"\\/");
    return separator == std::wstring::npos ? std::string() : win::toUtf8(buffer.substr(0, separator));
}

// Drive paths ("C:\\data") and rooted ones ("\\data", "/data", UNC names) name the same place
// from any working directory.
bool isAbsolute(const std::string& path)
{
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const bool drive = path.size() >= 3 && path[1] == ':' && isSeparator(path[2]);
    const bool rooted = !path.empty() && isSeparator(path[0]);
    return drive || rooted;
}

bool isDirectory(const std::string& path)
{
    return hasMode(path, _S_IFDIR);
}

bool exists(const std::string& path)
{
    struct _stat64 status
    {
    };
    return _wstat64(win::toWide(path).c_str(), &status) == 0;
}

bool isRegularFile(const std::string& path)
{
    return hasMode(path, _S_IFREG);
}

void ensureDirectory(const std::string& path)
{
    if (!isDirectory(path))
        CreateDirectoryW(win::toWide(path).c_str(), nullptr);
}

std::string dataHome()
{
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, COMMON_APPDATA_FOLDER, nullptr, 0, folder)))
        return {};
    return win::toUtf8(folder);
}

bool replaceFile(const std::string& path, const unsigned char* bytes, std::size_t count, std::string* reason)
{
    // Only a file on disk, or nothing, is replaced.
    const FileKind kind = fileKind(path);
    if (kind != FileKind::NOTHING && kind != FileKind::REGULAR)
    {
        if (reason)
            *reason = describeRefusal(kind);
        return false;
    }
    // The process id keeps two programs apart, the count two writes of one program; an old file
    // of a process that had the same id is stepped over.
    static std::atomic<unsigned long> made{0};
    const std::wstring target = win::toWide(path);
    const std::wstring stem = win::toWide(path + TEMPORARY_MARK + std::to_string(processId()) + "-");
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    do
    {
        temporary = stem + std::to_wstring(made++);
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    } while (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS);
    if (file == INVALID_HANDLE_VALUE)
    {
        if (reason)
            *reason = errorText(GetLastError());
        return false;
    }
    bool stored = true;
    while (stored && count > 0)
    {
        DWORD written = 0;
        stored = WriteFile(file, bytes, static_cast<DWORD>(count), &written, nullptr) && written > 0;
        bytes += written;
        count -= written;
    }
    // The bytes must be on disk before the move makes them the file.
    stored = stored && FlushFileBuffers(file);
    DWORD error = stored ? ERROR_SUCCESS : GetLastError();
    if (!CloseHandle(file) && stored)
    {
        stored = false;
        error = GetLastError();
    }
    if (stored &&
        !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    {
        stored = false;
        error = GetLastError();
    }
    if (!stored)
    {
        DeleteFileW(temporary.c_str());
        if (reason)
            // A write of nothing without an error code: the disk has no room left.
            *reason = errorText(error == ERROR_SUCCESS ? ERROR_DISK_FULL : error);
    }
    return stored;
}

// Windows' devices and pipes are refused like anywhere else a file is replaced.
bool writeOutput(const std::string& path, const unsigned char* bytes, std::size_t count, std::string* reason)
{
    return replaceFile(path, bytes, count, reason);
}

std::vector<std::string> listFolder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW(win::toWide(folder + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
    {
        const std::string name = win::toUtf8(entry.cFileName);
        if (name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}
} // namespace tessel::native
