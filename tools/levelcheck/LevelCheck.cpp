// levelcheck [--definitions FILE] [--json] LEVELFILE...
// Reads the definitions and each level file as the game does and lists, per file, every problem a
// level designer needs to fix, then what the level's layout suggests looking at (warnings). With
// --json the same goes out as one JSON document for tools (the level editor): per file its
// problems and warnings, each with the element of the file it names, if any.
// Exit status: 0 clean (warnings allowed), 1 problems found, 2 wrong usage.

#include "level/Definitions.h"
#include "level/LevelChecker.h"
#include "level/LevelFile.h"
#include "level/LevelLayoutChecker.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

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
    bool json = false;
    std::vector<std::string> levelFiles;
};

// What was found in one file.
struct FileReport
{
    std::string name;
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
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
        else if (argument == "--json")
            options.json = true;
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

std::string countOf(std::size_t count, const char* thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// One block per file: "NAME: ok", or the counts and a line for each problem and warning.
void printText(const FileReport& report)
{
    if (report.problems.empty() && report.warnings.empty())
    {
        std::printf("%s: ok\n", report.name.c_str());
        return;
    }
    std::string counts = report.problems.empty() ? "ok" : countOf(report.problems.size(), "problem");
    if (!report.warnings.empty())
        counts += ", " + countOf(report.warnings.size(), "warning");
    std::printf("%s: %s\n", report.name.c_str(), counts.c_str());
    for (const auto& problem : report.problems)
        std::printf("  %s\n", problem.c_str());
    for (const auto& warning : report.warnings)
        std::printf("  warning: %s\n", warning.c_str());
}

// A finding as the editor takes it: the element it names, if any, and what it says.
struct Finding
{
    std::string array; // empty for a finding about the file as a whole
    unsigned long long index = 0;
    std::string message;
};

// Lines name their element as `NAME, "ARRAY" element N: ...`, and the file as `NAME: ...`.
Finding locate(const std::string& file, const std::string& line)
{
    const std::string elementStart = file + ", \"";
    const std::string elementWord = "\" element ";
    if (line.rfind(elementStart, 0) == 0)
    {
        const std::size_t arrayEnd = line.find('"', elementStart.size());
        const std::size_t indexStart = arrayEnd + elementWord.size();
        const std::size_t colon = line.find(": ", elementStart.size());
        if (arrayEnd != std::string::npos && colon != std::string::npos && indexStart < colon &&
            line.compare(arrayEnd, elementWord.size(), elementWord) == 0 &&
            line.find_first_not_of("0123456789", indexStart) == colon)
            return {line.substr(elementStart.size(), arrayEnd - elementStart.size()),
                    std::stoull(line.substr(indexStart, colon - indexStart)), line.substr(colon + 2)};
    }
    const std::string fileStart = file + ": ";
    return {{}, 0, line.rfind(fileStart, 0) == 0 ? line.substr(fileStart.size()) : line};
}

void writeFinding(rapidjson::Writer<rapidjson::StringBuffer>& writer, const std::string& file,
                  const std::string& line)
{
    const Finding finding = locate(file, line);
    writer.StartObject();
    if (!finding.array.empty())
    {
        writer.Key("array");
        writer.String(finding.array.c_str());
        writer.Key("index");
        writer.Uint64(finding.index);
    }
    writer.Key("message");
    writer.String(finding.message.c_str());
    writer.Key("line");
    writer.String(line.c_str());
    writer.EndObject();
}

void printJson(const std::vector<FileReport>& reports)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("files");
    writer.StartArray();
    for (const auto& report : reports)
    {
        writer.StartObject();
        writer.Key("file");
        writer.String(report.name.c_str());
        writer.Key("problems");
        writer.StartArray();
        for (const auto& problem : report.problems)
            writeFinding(writer, report.name, problem);
        writer.EndArray();
        writer.Key("warnings");
        writer.StartArray();
        for (const auto& warning : report.warnings)
            writeFinding(writer, report.name, warning);
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    std::printf("%s\n", buffer.GetString());
}

FileReport checkLevel(const std::string& levelFile, const Grimvale::Definitions& definitions)
{
    const Grimvale::LevelFile level = Grimvale::LevelFile::read(levelFile);
    FileReport report{levelFile, Grimvale::LevelChecker(definitions).check(level), {}};
    auto layout = Grimvale::LevelLayoutChecker(definitions).check(level);
    report.problems.insert(report.problems.end(), layout.problems.begin(), layout.problems.end());
    report.warnings = std::move(layout.warnings);
    return report;
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
    {
        std::fprintf(stderr, "usage: levelcheck [--definitions FILE] [--json] LEVELFILE...\n");
        return EXIT_USAGE;
    }
    if (!startFileSystem())
    {
        std::fprintf(stderr, "levelcheck: the engine could not start\n");
        return EXIT_USAGE;
    }

    Grimvale::Definitions definitions;
    definitions.load(options.definitionsFile);
    std::vector<FileReport> reports{{options.definitionsFile, definitions.getProblems().getMessages(), {}}};
    for (const auto& levelFile : options.levelFiles)
        reports.push_back(checkLevel(levelFile, definitions));

    bool clean = true;
    for (const auto& report : reports)
        clean = clean && report.problems.empty();
    if (options.json)
        printJson(reports);
    else
        for (const auto& report : reports)
            printText(report);

    std::fflush(stdout);
    tessel::theEngine().end();
    return clean ? EXIT_CLEAN : EXIT_PROBLEMS;
}
