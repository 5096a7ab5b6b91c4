#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace testing_support
{
// What a reader or a writer may meet at its path, each made for real (POSIX only: FIFOs and
// symbolic links).
enum class PathKind
{
    REGULAR,
    MISSING,
    FOLDER,
    PIPE,            // a FIFO nobody has open
    LINK_TO_REGULAR, // a relative link to a regular file in a folder of its own
    LINK_TO_DEVICE,  // a link to /dev/null
};

struct PathCase
{
    const char* name;
    PathKind kind;
};

// Every kind once, named for parameterised tests.
const std::vector<PathCase>& allPathKinds();
void PrintTo(const PathCase& pathCase, std::ostream* out);

// Makes the kind at path; a regular file (the link's target, for a link to one) holds contents.
// Returns the regular file that holds contents ("" for the other kinds).
std::string makePathKind(PathKind kind, const std::string& path, const std::string& contents);
// What is at path, links not followed: "a file", "nothing", "a folder", "a pipe", "a device" or
// "a link to <its text>".
std::string describePath(const std::string& path);
} // namespace testing_support
