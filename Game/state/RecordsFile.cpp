/*
 * Reads, checks and writes the records of the game's levels, keyed by level id. load gathers the
 * file's text and problems without touching the file; read adds setting a damaged file aside, and
 * writeMerged loads the file again just before writing, refuses to touch one it cannot read or set
 * aside, and merges the stored bests into the caller's table through keepBest. parse is all or
 * nothing: one bad entry empties the whole table.
 */
#include "state/RecordsFile.h"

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

// An entry with "finished": false passes without being added, so {"id": 2, "finished": false}
// leaves level 2 absent, and such entries never count as listed twice.
std::string parseLevel(const rapidjson::Value& level, RecordsFile::Table& table)
{
    if (!level.IsObject())
        return "a level is not an object";
    const auto id = level.FindMember("id");
    const auto finished = level.FindMember("finished");
    const auto time = level.FindMember("bestTime");
    const auto deaths = level.FindMember("fewestDeaths");
    const auto gems = level.FindMember("gems");
    if (id == level.MemberEnd() || !id->value.IsInt() || id->value.GetInt() <= 0)
        return "a level without a positive integer \"id\"";
    if (finished == level.MemberEnd() || !finished->value.IsBool())
        return "a level without a boolean \"finished\"";
    // An unfinished level has no record: it is simply left out.
    if (!finished->value.GetBool())
        return {};
    if (time == level.MemberEnd() || !time->value.IsNumber())
        return "a level without a number \"bestTime\"";
    const double seconds = time->value.GetDouble();
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > MAX_TIME)
        return "a \"bestTime\" out of range";
    if (deaths == level.MemberEnd() || !deaths->value.IsInt() || deaths->value.GetInt() < 0)
        return "a level without a non-negative integer \"fewestDeaths\"";
    // Files written before gems were counted have none: no gems kept.
    if (gems != level.MemberEnd() && (!gems->value.IsInt() || gems->value.GetInt() < 0))
        return "a \"gems\" that is no non-negative integer";
    const int32_t mostGems = gems == level.MemberEnd() ? 0 : gems->value.GetInt();
    if (!table.emplace(id->value.GetInt(), Records::Best{seconds, deaths->value.GetInt(), mostGems}).second)
        return "a level listed twice";
    return {};
}
} // namespace

std::string RecordsFile::parse(const std::string& text, Table& table)
{
    table.clear();
    if (text.size() > MAX_FILE_SIZE)
        return "too big";
    rapidjson::Document document;
    if (!tessel::parseJson(text, document))
        return "not JSON";
    if (!document.IsObject())
        return "not a JSON object";
    const auto version = document.FindMember("version");
    if (version == document.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != VERSION)
        return "not version 1";
    const auto levels = document.FindMember("levels");
    if (levels == document.MemberEnd() || !levels->value.IsArray())
        return "no \"levels\" array";
    // The count is checked before the loop, so an oversized array is refused without visiting each
    // entry.
    if (levels->value.Size() > MAX_LEVELS)
        return "too many levels";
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

std::string RecordsFile::format(const Table& table)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Int(VERSION);
    writer.Key("levels");
    writer.StartArray();
    for (const auto& [id, best] : table)
    {
        writer.StartObject();
        writer.Key("id");
        writer.Int(id);
        writer.Key("finished");
        // Always true, since the table holds finished levels only.
        writer.Bool(true);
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

RecordsFile::Table RecordsFile::load(std::string& unreadable, std::string& damage) const
{
    Table table;
    // Cleared first so no earlier value reaches the caller.
    unreadable.clear();
    damage.clear();
    // Unreadable is not damaged, nor is a folder, pipe or device in its place: the caller keeps
    // it from being written over.
    std::string text;
    const auto status = tessel::readBoundedFile(path, text, MAX_FILE_SIZE, &unreadable);
    // For any other status both the table and damage stay empty; only unreadable may say why.
    if (status == tessel::ReadStatus::TOO_LARGE)
        damage = "too big";
    else if (status == tessel::ReadStatus::READ)
        damage = parse(text, table);
    return table;
}

RecordsFile::Table RecordsFile::read(std::string* problem) const
{
    std::string unreadable;
    std::string damage;
    Table table = load(unreadable, damage);
    if (problem)
        *problem = unreadable;
    // Damaged text leaves the table empty, because parse cleared it or was never called for an
    // oversized file.
    if (damage.empty())
        return table;
    std::string error;
    // Whether or not the file moved, the caller gets empty records; only the log differs.
    if (setAside(error))
        tessel::log("Records file %s is damaged (%s); set aside as %s, starting with empty records",
                    path.c_str(), damage.c_str(), getDamagedPath().c_str());
    else
        tessel::log(
            "Records file %s is damaged (%s) and could not be set aside: %s; starting with empty records",
            path.c_str(), damage.c_str(), error.c_str());
    return table;
}

bool RecordsFile::write(const Table& table, std::string* reason) const
{
    return tessel::writeWholeFile(path, format(table), reason);
}

RecordsFile::Merged RecordsFile::writeMerged(Table& table, std::string* reason) const
{
    std::string unreadable;
    std::string damage;
    const Table stored = load(unreadable, damage);
    std::error_code error;
    // What cannot be read cannot be merged, and is not written over. A path through a missing
    // folder or a file holds nothing: the write says why it fails.
    if (!unreadable.empty() && std::filesystem::exists(std::filesystem::u8path(path), error))
    {
        // A folder, pipe or device in its place is named as the other player's files name it.
        using tessel::native::FileKind;
        const FileKind kind = tessel::native::fileKind(path);
        // A folder, pipe or device passes the read's reason on as it is; anything else is wrapped
        // as "it could not be read (...)".
        const bool notAFile = kind != FileKind::REGULAR && kind != FileKind::NOTHING;
        if (reason)
            *reason = notAFile ? unreadable : "it could not be read (" + unreadable + ")";
        return Merged::FAILED;
    }
    if (!damage.empty())
    {
        std::string refusal;
        if (!setAside(refusal))
        {
            if (reason)
                *reason = "it is damaged (" + damage + ") and could not be set aside as " + getDamagedPath() +
                          " (" + refusal + ")";
            // The damaged file stays untouched and so does the caller's table.
            return Merged::DAMAGED_FILE_KEPT;
        }
        tessel::log("Records file %s is damaged (%s); set aside as %s before the records are saved",
                    path.c_str(), damage.c_str(), getDamagedPath().c_str());
    }
    // A damaged file leaves stored empty, so only table is written. For example table {1: {10, 2,
    // 0}} with stored {1: {8, 3, 4}, 2: {20, 0, 1}} becomes {1: {8, 2, 4}, 2: {20, 0, 1}}, and
    // table keeps that even if the write fails.
    for (const auto& [levelId, best] : stored)
        keepBest(table, levelId, best);
    return write(table, reason) ? Merged::WRITTEN : Merged::FAILED;
}

bool RecordsFile::keepBest(Table& table, int32_t levelId, const Records::Best& run)
{
    // A level not yet in the table is inserted as it is and counts as a change; otherwise
    // keepBetter decides.
    const auto [found, added] = table.emplace(levelId, run);
    return added || Records::keepBetter(found->second, run);
}

bool RecordsFile::setAside(std::string& error) const
{
    const auto damaged = std::filesystem::u8path(getDamagedPath());
    std::error_code failure;
    // Only the newest damaged file is kept.
    std::filesystem::remove(damaged, failure);
    std::filesystem::rename(std::filesystem::u8path(path), damaged, failure);
    if (failure)
        error = failure.message();
    return !failure;
}
} // namespace Grimvale
