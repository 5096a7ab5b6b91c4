#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace tessel
{
class FileSystem;

// Caps on what a data file may hold, far above anything the game ships: a file past them is
// refused with one line before it costs the memory or the time it asks for.
constexpr std::size_t MAX_DATA_FILE_BYTES = 16U << 20;    // a level, sheet, font or list
constexpr std::size_t MAX_PICTURE_FILE_BYTES = 64U << 20; // a compressed picture

enum class ReadStatus
{
    READ,
    NOT_FOUND,   // no such file, or it cannot be opened
    NOT_REGULAR, // a folder, a pipe or a device: refused at once, nothing read
    FAILED,      // opened, but reading failed
    TOO_LARGE    // more bytes than the cap; only the cap and one byte were read
};

// Reads the regular file at a UTF-8 path whole into memory, reading no more than `maxBytes` + 1
// bytes, so a huge file costs no more than the cap; anything but a regular file is refused
// without waiting on it (native::openRegularFile). When something is there but was not read,
// problem (when given) says why: "a pipe, not a regular file", "Permission denied"; it is left
// empty otherwise.
ReadStatus readBoundedFile(const std::string& path, std::string& contents, std::size_t maxBytes,
                           std::string* problem = nullptr);

// 1234567 as "1,234,567", for counts and offsets in messages.
std::string groupDigits(std::size_t number);

// "missing a comma or '}' after an object member at offset 1,234": the parser's own reason for a
// failed parse and the byte where it stopped (a byte-order mark not counted).
std::string describeParseError(const rapidjson::Document& document);

// Reads the regular file at a UTF-8 path whole into memory. False when it cannot be opened or
// read, or is no regular file.
bool readWholeFile(const std::string& path, std::string& contents);
// Writes the bytes to the file at a UTF-8 path, replacing the regular file there (or the one a
// link there leads to) through a temporary file moved over it (native::replaceFile); a folder,
// pipe or device there is kept. False on any failure, with why in reason when given.
bool writeWholeFile(const std::string& path, const std::string& contents, std::string* reason = nullptr);
// Writes an output of a run (report, screenshot, recorded draws, sound) as writeWholeFile does,
// but a device or pipe there, such as /dev/stdout, is written into (native::writeOutput).
bool writeOutputFile(const std::string& path, const std::string& contents, std::string* reason = nullptr);

// Parses JSON text whole; false with the error in the document. The parse is iterative, so deeply
// nested input cannot exhaust the stack. A leading UTF-8 byte-order mark, which Windows editors
// like to add, is skipped.
bool parseJson(const std::string& contents, rapidjson::Document& document);

// Reads a data file, found through the file system (none: the name is the path), whole into
// memory. False when it cannot be found or read; one line when it is larger than
// MAX_DATA_FILE_BYTES or no regular file.
bool readDataFile(const FileSystem* fileSystem, const std::string& filename, std::string& contents);

// Reads and parses a JSON data file whole. Logs "Failed to open %s", "Failed to read %s: ..." or
// "Failed to parse %s: <reason> at offset <n>" with the name as passed.
bool loadJsonFile(const FileSystem* fileSystem, const std::string& filename, rapidjson::Document& document);
} // namespace tessel
