#pragma once

#include <rapidjson/document.h>

#include <string>

namespace tessel
{
class FileSystem;

// Reads the file at a UTF-8 path whole into memory. False when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& contents);
// Writes the bytes to the file at a UTF-8 path, replacing what was there through a temporary file
// moved over it. False on any failure.
bool writeWholeFile(const std::string& path, const std::string& contents);

// Parses JSON text whole; false with the error in the document. The parse is iterative, so deeply
// nested input cannot exhaust the stack. A leading UTF-8 byte-order mark, which Windows editors
// like to add, is skipped.
bool parseJson(const std::string& contents, rapidjson::Document& document);

// Reads a data file, found through the file system (none: the name is the path), whole into
// memory. False when it cannot be found or read.
bool readDataFile(const FileSystem* fileSystem, const std::string& filename, std::string& contents);

// Reads and parses a JSON data file whole. Logs "Failed to open %s" or "Failed to parse %s" with
// the name as passed.
bool loadJsonFile(const FileSystem* fileSystem, const std::string& filename, rapidjson::Document& document);
} // namespace tessel
