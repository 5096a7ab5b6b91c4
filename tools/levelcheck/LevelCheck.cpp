// levelcheck [--definitions FILE] LEVELFILE...
// Reads the definitions and each level file as the game does and lists, per file, every problem a
// level designer needs to fix. Exit status: 0 clean, 1 problems found, 2 wrong usage.

#include "level/Definitions.h"
#include "level/LevelChecker.h"
#include "level/LevelFile.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr int EXIT_CLEAN = 0;
constexpr int EXIT_PROBLEMS = 1;
constexpr int EXIT_USAGE = 2;

struct Options
{
    std::string definitionsFile = Grimvale::DEFINITIONS_FILE;
    std::vector<std::string> levelFiles;
};

bool parseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--definitions")
        {
            if (++i >= argc)
                return false;
            options.definitionsFile = argv[i];
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            options.levelFiles.push_back(argument);
    }
    return !options.levelFiles.empty();
}

// Files are found as the game finds them: the working directory first, then "Resources".
bool startFileSystem()
{
    tessel::setArgs({"levelcheck", "--renderer", "empty"});
    tessel::Settings settings;
    if (!tessel::theEngine().init(settings))
        return false;
    tessel::theEngine().getFileSystem()->addResourcePath("Resources");
    return true;
}

// Prints one block per file; returns whether it was clean.
bool printReport(const std::string& name, const std::vector<std::string>& problems)
{
    if (problems.empty())
    {
        std::printf("%s: ok\n", name.c_str());
        return true;
    }
    std::printf("%s: %zu problem%s\n", name.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    for (const auto& problem : problems)
        std::printf("  %s\n", problem.c_str());
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: levelcheck [--definitions FILE] LEVELFILE...\n");
        return EXIT_USAGE;
    }
    if (!startFileSystem())
    {
        std::fprintf(stderr, "levelcheck: the engine could not start\n");
        return EXIT_USAGE;
    }

    Grimvale::Definitions definitions;
    definitions.load(options.definitionsFile);
    bool clean = printReport(options.definitionsFile, definitions.getProblems().getMessages());

    const Grimvale::LevelChecker checker(definitions);
    for (const auto& levelFile : options.levelFiles)
        clean = printReport(levelFile, checker.check(Grimvale::LevelFile::read(levelFile))) && clean;

    std::fflush(stdout);
    tessel::theEngine().end();
    return clean ? EXIT_CLEAN : EXIT_PROBLEMS;
}
