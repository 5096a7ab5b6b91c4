#pragma once

#include "level/ProblemList.h"

#include <rapidjson/document.h>

#include <cstddef>
#include <string>

namespace Grimvale
{
enum class JsonFileStatus
{
    LOADED,
    OPEN_FAILED,
    TOO_LARGE, // more than tessel::MAX_DATA_FILE_BYTES; not read
    PARSE_FAILED
};

// Resolves a data-file name the way every loader of the game does (through the engine's file
// system; before the engine is initialised, relative to the working directory). "" when not found.
std::string resolveDataFile(const std::string& fileName);

// Reads a whole file into `document` (as tessel::parseJson: iterative, a byte-order mark skipped);
// on PARSE_FAILED the document holds the parse error.
JsonFileStatus readJsonFile(const std::string& path, rapidjson::Document& document);

// As readJsonFile, reporting a failure as "Failed to open <name>", "Failed to read <name>: <why>"
// or "Failed to parse <name>: <reason> at offset <n>".
JsonFileStatus readJsonFile(const std::string& fileName, const std::string& path,
                            rapidjson::Document& document, ProblemList& problems);

// False, with one problem naming `where`, the count and the cap, when the array holds more than
// `cap` elements: a reader refuses such an array whole, before it costs time or memory.
bool isWithinCap(const rapidjson::Value& array, std::size_t cap, const std::string& where,
                 ProblemList& problems);

// The array under `key` of an object, or null when the key is absent or holds something else.
const rapidjson::Value* findArray(const rapidjson::Value& object, const char* key);
} // namespace Grimvale
