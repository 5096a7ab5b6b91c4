/*
 * Loads and stores the player's Settings as a small JSON object, falling back to defaults instead
 * of failing. read pulls the file in through a size-capped read and handles each outcome of that
 * read. On success it parses the text and takes each known key through readVolume or readSwitch,
 * which keep the default for a missing key and log once for a wrong type. A file that does not
 * parse is copied to the damaged name and a too large one is moved there; write puts the defaults
 * in its place only after that set-aside succeeds.
 */
#include "state/SettingsFile.h"

#include "tessel/core/DataFile.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace Grimvale
{
namespace
{
// Overwrites volume only with a clamped number; a missing key keeps the default silently, and a
// non-number keeps it with a log line. Any JSON number is taken, so 55.5 becomes 60.
void readVolume(const rapidjson::Value& object, const char* key, int32_t& volume, const std::string& path)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return;
    if (!member->value.IsNumber())
    {
        tessel::log("Settings file %s: \"%s\" is not a number, using %d", path.c_str(), key, volume);
        return;
    }
    volume = Settings::clampVolume(member->value.GetDouble());
}

void readSwitch(const rapidjson::Value& object, const char* key, bool& value, const std::string& path)
{
    const auto member = object.FindMember(key);
    if (member == object.MemberEnd())
        return;
    if (!member->value.IsBool())
    {
        tessel::log("Settings file %s: \"%s\" is not true or false, using %s", path.c_str(), key,
                    value ? "true" : "false");
        return;
    }
    value = member->value.GetBool();
}
} // namespace

Settings SettingsFile::read(std::string* problem) const
{
    Settings settings;
    if (problem)
        problem->clear();
    std::string contents;
    std::string refusal;
    switch (tessel::readBoundedFile(path, contents, MAX_FILE_SIZE, &refusal))
    {
    case tessel::ReadStatus::READ:
        break;
    case tessel::ReadStatus::NOT_FOUND:
    case tessel::ReadStatus::NOT_REGULAR:
    case tessel::ReadStatus::FAILED:
        // Nothing there gives the defaults. Unreadable is not damaged, nor is a folder, pipe or
        // device in its place: the caller keeps it from being written over.
        if (problem)
            *problem = refusal;
        return settings;
    case tessel::ReadStatus::TOO_LARGE:
        setTooBigFileAside();
        return settings;
    }
    rapidjson::Document document;
    // A value that parses but is not an object, such as a bare array or number, is treated like
    // text that does not parse.
    if (!tessel::parseJson(contents, document) || !document.IsObject())
    {
        const std::string damaged = path + DAMAGED_SUFFIX;
        // Kept for the player to look at; the defaults take the file's place.
        const bool kept = tessel::writeWholeFile(damaged, contents);
        tessel::log("Settings file %s is damaged; %s, using the defaults", path.c_str(),
                    kept ? ("set aside as " + damaged).c_str() : "could not be set aside");
        // The defaults go over the original only once a copy of it exists, so a failed copy leaves
        // the player's file untouched.
        if (kept)
            write(settings);
        return settings;
    }
    // The version is only checked for its type; reading does not otherwise use it.
    const auto version = document.FindMember("version");
    if (version != document.MemberEnd() && !version->value.IsInt())
        tessel::log("Settings file %s: \"version\" is not a whole number, ignored", path.c_str());
    // Every key starts from the defaults in settings, so the values a file leaves out stay at
    // their first-start values.
    readVolume(document, "music", settings.musicVolume, path);
    readVolume(document, "effects", settings.effectsVolume, path);
    readSwitch(document, "fullscreen", settings.fullscreen, path);
    readSwitch(document, "vsync", settings.vsync, path);
    return settings;
}

// Renaming instead of copying means the oversized contents are never loaded; if the move fails,
// the log carries the system's reason and the file stays where it is.
void SettingsFile::setTooBigFileAside() const
{
    // Moved, not copied: nothing of a file this big is read beyond the cap.
    const std::string damaged = path + DAMAGED_SUFFIX;
    std::string reason;
    const bool kept = tessel::FileSystem::moveAside(path, damaged, &reason);
    tessel::log(
        "Settings file %s is damaged (more than %s bytes, the most it may hold); %s, using the defaults",
        path.c_str(), tessel::groupDigits(MAX_FILE_SIZE).c_str(),
        kept ? ("set aside as " + damaged).c_str() : ("could not be set aside: " + reason).c_str());
    if (kept)
        write(Settings());
}

bool SettingsFile::write(const Settings& settings, std::string* reason) const
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("version");
    writer.Int(SETTINGS_VERSION);
    writer.Key("music");
    writer.Int(settings.musicVolume);
    writer.Key("effects");
    writer.Int(settings.effectsVolume);
    writer.Key("fullscreen");
    writer.Bool(settings.fullscreen);
    writer.Key("vsync");
    writer.Bool(settings.vsync);
    writer.EndObject();
    // The whole text, ending with a newline, goes to writeWholeFile in one call, together with the
    // optional reason.
    return tessel::writeWholeFile(path, std::string(buffer.GetString(), buffer.GetSize()) + "\n", reason);
}
} // namespace Grimvale
