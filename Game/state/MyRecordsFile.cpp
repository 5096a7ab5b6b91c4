/*
 * Reads, checks and writes the JSON records of the player's own levels, keyed by level file name.
 * read loads at most MAX_FILE_SIZE bytes, hands the text to parse, which checks the header and
 * passes each entry to parseLevel, and moves a damaged file aside through setAside. write formats
 * the table and refuses text larger than the reader would accept. Parsing is all or nothing: one
 * bad entry empties the whole table.
 */
#include "state/MyRecordsFile.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeFiles.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Grimvale
{
namespace
{
// Longer than any run could take (a year); a bigger number is a damaged file.
constexpr double MAX_TIME = 365.0 * 24.0 * 3600.0;

// Checks one entry and inserts it, returning "" or the first problem found. For example {"file":
// "a.lvl", "bestTime": 3, "fewestDeaths": 1} inserts {3, 1, 0}, the missing gems counting as none.
std::string parseLevel(const rapidjson::Value& level, MyRecordsFile::Table& table)
{
    if (!level.IsObject())
        return "a level is not an object";
    const auto file = level.FindMember("file");
    const auto time = level.FindMember("bestTime");
    const auto deaths = level.FindMember("fewestDeaths");
    const auto gems = level.FindMember("gems");
    if (file == level.MemberEnd() || !file->value.IsString())
        return "a level without a string \"file\"";
    const std::string name(file->value.GetString(), file->value.GetStringLength());
    if (!MyRecordsFile::isRecordName(name))
        return "a \"file\" that is no file name";
    if (time == level.MemberEnd() || !time->value.IsNumber())
        return "a level without a number \"bestTime\"";
    const double seconds = time->value.GetDouble();
    // isfinite rejects NaN and infinities before the range test, which they would otherwise slip
    // past or fail oddly.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MAX_TIME)
        return "a \"bestTime\" out of range";
    if (deaths == level.MemberEnd() || !deaths->value.IsInt() || deaths->value.GetInt() < 0)
        return "a level without a non-negative integer \"fewestDeaths\"";
    // Files written before gems were counted have none: no gems kept.
    if (gems != level.MemberEnd() && (!gems->value.IsInt() || gems->value.GetInt() < 0))
        return "a \"gems\" that is no non-negative integer";
    const int32_t mostGems = gems == level.MemberEnd() ? 0 : gems->value.GetInt();
    // emplace fails on a name already in the table; the earlier entry stays until parse clears the
    // table.
    if (!table.emplace(name, Records::Best{seconds, deaths->value.GetInt(), mostGems}).second)
        return "a level listed twice";
    return {};
}
} // namespace

// For example "../x" fails on '/', ".." fails outright and a name holding a tab (0x09) fails as a
// control character. The unsigned cast keeps bytes from 0x80 up allowed, so UTF-8 names pass.
bool MyRecordsFile::isRecordName(const std::string& fileName)
{
    if (fileName.empty() || fileName.size() > MAX_NAME_BYTES || fileName == "." || fileName == "..")
        return false;
    for (const char c : fileName)
        if (static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\')
            return false;
    return true;
}

std::string MyRecordsFile::parse(const std::string& text, Table& table)
{
    // Cleared first, so on any failure the caller is left with an empty table, never a partial
    // one.
    table.clear();
    if (text.size() > MAX_FILE_SIZE)
        return "too big";
    rapidjson::Document document;
    if (!tessel::parseJson(text, document))
        return "not JSON";
    if (!document.IsObject())
        return "not a JSON object";
    const auto version = document.FindMember("version");
    // Any version other than VERSION is refused, including later ones.
    if (version == document.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != VERSION)
        return "not version 1";
    const auto levels = document.FindMember("levels");
    if (levels == document.MemberEnd() || !levels->value.IsArray())
        return "no \"levels\" array";
    for (const auto& level : levels->value.GetArray())
    {
        const std::string problem = parseLevel(level, table);
        if (!problem.empty())
        {
            table.clear();
            return problem;
        }
    }
    return {};
}

// The map is ordered, so levels are written sorted by file name; a newline ends the text.
std::string MyRecordsFile::format(const Table& table)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Int(VERSION);
    writer.Key("levels");
    writer.StartArray();
    for (const auto& [name, best] : table)
    {
        writer.StartObject();
        writer.Key("file");
        // The explicit length writes the whole string, not just up to a first zero byte.
        writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        writer.Key("bestTime");
        writer.Double(best.time);
        writer.Key("fewestDeaths");
        writer.Int(best.deaths);
        writer.Key("gems");
        writer.Int(best.gems);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

MyRecordsFile::Table MyRecordsFile::read(std::string* problem) const
{
    Table table;
    // Unreadable is not damaged, nor is a folder, pipe or device in its place: the caller keeps
    // it from being written over.
    std::string text;
    std::string unreadable;
    // Whatever readBoundedFile puts in unreadable reaches problem, whatever the status.
    const auto status = tessel::readBoundedFile(path, text, MAX_FILE_SIZE, &unreadable);
    if (problem)
        *problem = unreadable;
    // Any status other than READ or TOO_LARGE returns empty records and leaves the file alone, so
    // only text that was actually read can send it aside.
    if (status != tessel::ReadStatus::READ && status != tessel::ReadStatus::TOO_LARGE)
        return table;
    // An oversized file is damaged without being parsed.
    const std::string damage = status == tessel::ReadStatus::TOO_LARGE ? "too big" : parse(text, table);
    if (!damage.empty())
        setAside(damage);
    return table;
}

bool MyRecordsFile::write(const Table& table, std::string* reason) const
{
    const std::string text = format(table);
    // A file the reader would refuse as too big would lose every record at the next start.
    if (text.size() > MAX_FILE_SIZE)
    {
        if (reason)
            *reason = "more records than the file may hold";
        return false;
    }
    return tessel::writeWholeFile(path, text, reason);
}

void MyRecordsFile::setAside(const std::string& reason) const
{
    const std::string damaged = getDamagedPath();
    std::error_code error;
    // Only the newest damaged file is kept.
    std::filesystem::remove(std::filesystem::u8path(damaged), error);
    std::filesystem::rename(std::filesystem::u8path(path), std::filesystem::u8path(damaged), error);
    if (error)
        tessel::log("My levels' records file %s is damaged (%s) and could not be set aside: %s; starting "
                    "with empty records for your own levels",
                    path.c_str(), reason.c_str(), error.message().c_str());
    else
        tessel::log("My levels' records file %s is damaged (%s); set aside as %s, starting with empty "
                    "records for your own levels",
                    path.c_str(), reason.c_str(), damaged.c_str());
}
} // namespace Grimvale
