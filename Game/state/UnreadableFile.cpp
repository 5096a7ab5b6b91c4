/*
 * Tracks one player file that exists but could not be read, so that it is moved aside before the
 * game writes its own copy there. note records the path and the reason; makeWay, called before a
 * write, tries the move, and a cleared path means writes may go ahead.
 */
#include "state/UnreadableFile.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"

#include <filesystem>
#include <system_error>

namespace Grimvale
{
void UnreadableFile::note(const std::string& filePath, const std::string& why)
{
    path = filePath;
    problem = why;
    tessel::log("%s %s cannot be read (%s); %s, and it is set aside as %s%s before anything is saved over it",
                kind.c_str(), path.c_str(), problem.c_str(), instead.c_str(), path.c_str(), SUFFIX);
}

bool UnreadableFile::makeWay(std::string& reason)
{
    if (path.empty())
        return true;
    const std::string aside = path + SUFFIX;
    std::string refusal;
    if (tessel::FileSystem::moveAside(path, aside, &refusal))
    {
        tessel::log("%s %s could not be read (%s); set aside as %s", kind.c_str(), path.c_str(),
                    problem.c_str(), aside.c_str());
        path.clear();
        return true;
    }
    // Gone in the meantime: nothing is left to keep.
    std::error_code error;
    // A failed move of a path that no longer exists counts as success; an error from exists itself
    // keeps the file treated as still there.
    if (!std::filesystem::exists(std::filesystem::u8path(path), error) && !error)
    {
        path.clear();
        return true;
    }
    reason = "it could not be read (" + problem + ") nor set aside (" + refusal + ")";
    return false;
}
} // namespace Grimvale
