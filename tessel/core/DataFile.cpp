/*
 * Reads and writes whole files and turns JSON data files into documents. Reads open the path
 * through native::openRegularFile. readBoundedFile also caps the size and sorts failures into
 * ReadStatus values, and readData applies the data-file cap with logging. readDataFile and
 * loadJsonFile sit on top of readData, and loadJsonFile adds the remaining log lines and parses
 * with parseJson. Writes reject an empty path, then go through native::replaceFile or
 * native::writeOutput, and groupDigits and describeParseError build the numbers and messages for
 * the logs.
 */
#include "tessel/core/DataFile.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <rapidjson/error/en.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tessel
{
bool readWholeFile(const std::string& path, std::string& contents)
{
    std::string problem;
    // The reason openRegularFile gives is dropped; callers learn only success or failure.
    std::FILE* file = path.empty() ? nullptr : native::openRegularFile(path, problem);
    if (!file)
        return false;
    contents.clear();
    char buffer[16384];
    std::size_t count = 0;
    // fread returns 0 both at end of file and on error; ferror tells the two apart.
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

ReadStatus readBoundedFile(const std::string& path, std::string& contents, std::size_t maxBytes,
                           std::string* problem)
{
    std::string refusal;
    native::FileKind found = native::FileKind::NOTHING;
    std::FILE* file = path.empty() ? nullptr : native::openRegularFile(path, refusal, &found);
    if (problem)
        *problem = refusal;
    if (!file)
        return found == native::FileKind::NOTHING || found == native::FileKind::REGULAR
                   ? ReadStatus::NOT_FOUND
                   : ReadStatus::NOT_REGULAR;
    contents.clear();
    char buffer[16384];
    std::size_t count = 0;
    // The cap is checked before each read, so reading stops one chunk past it: with a cap of 20000
    // and a 30000-byte file, 16384 then 13616 bytes give 30000, over the cap, hence TOO_LARGE.
    while (contents.size() <= maxBytes && (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        contents.append(buffer, count);
    // errno is taken before fclose, which may change it.
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0)
    {
        if (problem)
            *problem = std::strerror(error);
        return ReadStatus::FAILED;
    }
    if (contents.size() > maxBytes)
    {
        // The partial contents are dropped so an over-cap file never looks read.
        contents.clear();
        return ReadStatus::TOO_LARGE;
    }
    return ReadStatus::READ;
}

std::string groupDigits(std::size_t number)
{
    std::string digits = std::to_string(number);
    // Commas go every three digits from the right: 1234567 gets one at 4, giving 1234,567, then
    // one at 1, giving 1,234,567.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string describeParseError(const rapidjson::Document& document)
{
    std::string reason = rapidjson::GetParseError_En(document.GetParseError());
    // Reshaped to follow a colon in the log: the final period is removed and the first letter
    // lowered.
    if (!reason.empty() && reason.back() == '.')
        reason.pop_back();
    if (!reason.empty())
        reason[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(reason[0])));
    return reason + " at offset " + groupDigits(document.GetErrorOffset());
}

bool writeWholeFile(const std::string& path, const std::string& contents, std::string* reason)
{
    if (path.empty())
    {
        if (reason)
            *reason = "no file name";
        return false;
    }
    // A crash while writing leaves the file as it was, never a torn one.
    return native::replaceFile(path, reinterpret_cast<const unsigned char*>(contents.data()), contents.size(),
                               reason);
}

bool writeOutputFile(const std::string& path, const std::string& contents, std::string* reason)
{
    if (path.empty())
    {
        if (reason)
            *reason = "no file name";
        return false;
    }
    return native::writeOutput(path, reinterpret_cast<const unsigned char*>(contents.data()), contents.size(),
                               reason);
}

namespace
{
// As readBoundedFile for a data file found through the file system; a file over the cap is
// logged here, the other failures by the caller.
ReadStatus readData(const FileSystem* fileSystem, const std::string& filename, std::string& contents)
{
    std::string problem;
    // Without a file system the name itself is used as the path.
    const ReadStatus status = readBoundedFile(fileSystem ? fileSystem->getPath(filename) : filename, contents,
                                              MAX_DATA_FILE_BYTES, &problem);
    if (status == ReadStatus::TOO_LARGE)
        log("Failed to read %s: more than %s bytes, the most a data file may hold; not read",
            filename.c_str(), groupDigits(MAX_DATA_FILE_BYTES).c_str());
    if (status == ReadStatus::NOT_REGULAR)
        log("Failed to open %s: %s", filename.c_str(), problem.c_str());
    return status;
}
} // namespace

bool readDataFile(const FileSystem* fileSystem, const std::string& filename, std::string& contents)
{
    return readData(fileSystem, filename, contents) == ReadStatus::READ;
}

bool parseJson(const std::string& contents, rapidjson::Document& document)
{
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    // A UTF-8 byte order mark is skipped, and compare on a shorter string simply reports unequal.
    const std::size_t start =
        contents.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    // The iterative parser keeps deeply nested input off the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(contents.data() + start, contents.size() - start);
    return !document.HasParseError();
}

bool loadJsonFile(const FileSystem* fileSystem, const std::string& filename, rapidjson::Document& document)
{
    std::string contents;
    switch (readData(fileSystem, filename, contents))
    {
    case ReadStatus::READ:
        break;
    case ReadStatus::TOO_LARGE:
    // readData has already logged these two cases.
    case ReadStatus::NOT_REGULAR:
        return false;
    case ReadStatus::NOT_FOUND:
        log("Failed to open %s: not found", filename.c_str());
        return false;
    case ReadStatus::FAILED:
        log("Failed to open %s: reading failed", filename.c_str());
        return false;
    }
    if (!parseJson(contents, document))
    {
        log("Failed to parse %s: %s", filename.c_str(), describeParseError(document).c_str());
        return false;
    }
    return true;
}
} // namespace tessel
