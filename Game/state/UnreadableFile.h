#pragma once

#include <string>

namespace Grimvale
{
// A file of the player's that is there but could not be read: no permission to read it, a newer
// version, cut short. The game goes on as if it were missing, but never writes over it: before
// the first write it is moved to "<path>.unreadable" (the newest one kept), and while it cannot
// be moved, nothing is written in its place.
class UnreadableFile
{
public:
    static constexpr const char* SUFFIX = ".unreadable";

    // kind names the file in log lines ("Save file"); instead says what the game does without it.
    UnreadableFile(std::string kind, std::string instead) : kind(std::move(kind)), instead(std::move(instead))
    {
    }

    // Remembers that the file at path could not be read, and why; one log line.
    void note(const std::string& path, const std::string& problem);
    bool isNoted() const { return !path.empty(); }
    // Whether the file at path may be written now: nothing was noted, or the noted file has just
    // been moved aside (one log line). False while it stays, with why in reason.
    bool makeWay(std::string& reason);

private:
    std::string kind;
    std::string instead;
    std::string path;
    std::string problem;
};
} // namespace Grimvale
