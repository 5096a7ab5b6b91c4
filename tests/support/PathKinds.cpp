/*
 * Builds on disk each kind of entry a file reader or writer may meet, for parameterised tests, and
 * reports what actually sits at a path without following links. allPathKinds lists the cases,
 * PrintTo names them in test output, makePathKind creates one at a given path and describePath
 * lets a test check afterwards what a writer left there. The whole file is left out on Windows.
 */
#include "support/PathKinds.h"

#ifndef _WIN32
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support
{
const std::vector<PathCase>& allPathKinds()
{
    // Built once on the first call and kept for the process, so the returned reference stays
    // valid.
    static const std::vector<PathCase> kinds = {
        {"Regular", PathKind::REGULAR},
        {"Missing", PathKind::MISSING},
        {"Folder", PathKind::FOLDER},
        {"Pipe", PathKind::PIPE},
        {"LinkToRegular", PathKind::LINK_TO_REGULAR},
        {"LinkToDevice", PathKind::LINK_TO_DEVICE},
    };
    return kinds;
}

void PrintTo(const PathCase& pathCase, std::ostream* out)
{
    *out << pathCase.name;
}

std::string makePathKind(PathKind kind, const std::string& path, const std::string& contents)
{
    // Writes contents and hands back the same path, so a case can return it directly.
    const auto writeRegular = [&contents](const std::string& file)
    {
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    };
    const std::filesystem::path at(path);
    switch (kind)
    {
    case PathKind::REGULAR:
        return writeRegular(path);
    case PathKind::MISSING:
        // Nothing is created; the path stays absent.
        return {};
    case PathKind::FOLDER:
        std::filesystem::create_directory(at);
        return {};
    case PathKind::PIPE:
        // An existing entry at path makes mkfifo fail, which is turned into an exception.
        if (mkfifo(path.c_str(), 0644) != 0)
            throw std::runtime_error("cannot make a FIFO at " + path);
        return {};
    case PathKind::LINK_TO_REGULAR:
    {
        // Relative, and into another folder: the target's own folder is where it is replaced.
        std::filesystem::create_directory(at.parent_path() / "kept");
        // The target goes to <parent>/kept/<name> and the link holds the relative text
        // kept/<name>; e.g. path /t/save.dat links to kept/save.dat, which resolves against /t to
        // /t/kept/save.dat.
        const std::string target = writeRegular((at.parent_path() / "kept" / at.filename()).string());
        std::filesystem::create_symlink(std::filesystem::path("kept") / at.filename(), at);
        return target;
    }
    case PathKind::LINK_TO_DEVICE:
        std::filesystem::create_symlink("/dev/null", at);
        return {};
    }
    // Reached only when kind holds a value outside the listed enumerators.
    return {};
}

std::string describePath(const std::string& path)
{
    struct stat status
    {
    };
    // lstat rather than stat, so a link is reported as a link and not as its target.
    if (lstat(path.c_str(), &status) != 0)
        return "nothing";
    if (S_ISLNK(status.st_mode))
        return "a link to " + std::filesystem::read_symlink(path).string();
    if (S_ISREG(status.st_mode))
        return "a file";
    if (S_ISDIR(status.st_mode))
        return "a folder";
    if (S_ISFIFO(status.st_mode))
        return "a pipe";
    // Everything else, such as character or block devices and sockets, ends here.
    return "a device";
}
} // namespace testing_support
#endif
