/*
 * Reads a replay from a text file. Each line holds a frame number, an action word and that
 * action's arguments, and a # starts a comment. load checks that the path is a regular file within
 * MAX_FILE_BYTES and passes the text to parse, which hands each line to parseLine. The first bad
 * line stops parsing, and fail then stores a "source:line: message" error and empties the actions,
 * so a script is either wholly loaded or empty. Loaded actions are ordered by frame, keeping file
 * order within a frame.
 */
#include "tessel/harness/ReplayScript.h"

#include "tessel/core/NativeFiles.h"

#include "tessel/events/EventNames.h"
#include "tessel/input/Input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace tessel
{
namespace
{
// Everything from the first # on is a comment, so a screenshot file name cannot contain #. The
// rest splits on whitespace, which also absorbs a carriage return left by CRLF line ends.
std::vector<std::string> tokensOf(const std::string& text)
{
    const std::string code = text.substr(0, text.find('#'));
    std::istringstream stream(code);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    return tokens;
}

bool toUnsigned(const std::string& text, uint64_t& value)
{
    // Signs are refused up front because strtoull accepts -1 and wraps it to the largest value.
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    // An out-of-range value sets errno, and a trailing character, as in 12x, leaves end short of
    // the terminator.
    return errno == 0 && *end == '\0';
}

bool toCoordinate(const std::string& text, float& value)
{
    errno = 0;
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    // Infinity and NaN spellings parse but fail isfinite, as does a value too large for float,
    // which also sets errno.
    return !text.empty() && errno == 0 && *end == '\0' && std::isfinite(value);
}

struct ActionSyntax
{
    ReplayActionType type;
    // The exact number of tokens after the action word.
    std::size_t arguments;
    // Shown in the error when the argument count is wrong.
    const char* usage;
};

const std::map<std::string, ActionSyntax>& actionSyntax()
{
    static const std::map<std::string, ActionSyntax> syntax = {
        {"key-down", {ReplayActionType::KEY_DOWN, 1, "key-down KEY"}},
        {"key-up", {ReplayActionType::KEY_UP, 1, "key-up KEY"}},
        {"mouse-down", {ReplayActionType::MOUSE_DOWN, 3, "mouse-down BUTTON X Y"}},
        {"mouse-up", {ReplayActionType::MOUSE_UP, 3, "mouse-up BUTTON X Y"}},
        {"mouse-move", {ReplayActionType::MOUSE_MOVE, 2, "mouse-move X Y"}},
        {"gamepad-connect", {ReplayActionType::GAMEPAD_CONNECT, 1, "gamepad-connect INDEX"}},
        {"gamepad-disconnect", {ReplayActionType::GAMEPAD_DISCONNECT, 1, "gamepad-disconnect INDEX"}},
        {"gamepad-button", {ReplayActionType::GAMEPAD_BUTTON, 3, "gamepad-button INDEX BUTTON 0|1"}},
        {"screenshot", {ReplayActionType::SCREENSHOT, 1, "screenshot FILE"}},
        {"quit", {ReplayActionType::QUIT, 0, "quit"}},
    };
    return syntax;
}
} // namespace

bool ReplayScript::load(const std::string& path)
{
    source = path;
    actions.clear();
    // Devices and pipes are refused before opening: /dev/zero never ends, a FIFO may never answer.
    if (native::isDirectory(path))
        return fail(0, "is a folder, not a replay file");
    if (!native::exists(path))
        return fail(0, "cannot open the replay file: it does not exist");
    if (!native::isRegularFile(path))
        return fail(0, "is not a regular file (a device or a pipe); replays are read from files only");
    // Judged again as it is opened: nothing swapped in meanwhile is waited on.
    std::string problem;
    std::FILE* file = native::openRegularFile(path, problem);
    if (!file)
        return fail(0, "cannot open the replay file");
    // One byte past the cap tells a file at the cap from a larger one.
    std::string text;
    char buffer[16384];
    std::size_t count = 0;
    while (text.size() <= MAX_FILE_BYTES && (count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        text.append(buffer, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return fail(0, "cannot read the replay file");
    if (text.size() > MAX_FILE_BYTES)
        return fail(0, "is larger than the " + std::to_string(MAX_FILE_BYTES / (1024 * 1024)) +
                           " MiB a replay file may have");
    return parse(text, path);
}

bool ReplayScript::fail(uint32_t line, const std::string& message)
{
    errorLine = line;
    error = source + ":" + std::to_string(line) + ": " + message;
    actions.clear();
    return false;
}

bool ReplayScript::parse(const std::string& text, const std::string& sourceName)
{
    source = sourceName;
    actions.clear();
    error.clear();
    errorLine = 0;

    // Windows editors like to start a text file with a UTF-8 byte-order mark.
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    // The mark is skipped only at the very start of the text.
    const std::size_t start =
        text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    std::istringstream lines(text.substr(start));
    uint32_t number = 0;
    // Every line is counted, blank and comment lines included, so error numbers match the file's
    // own lines.
    for (std::string line; std::getline(lines, line);)
        if (!parseLine(line, ++number))
            return false;
    // A stable sort, so actions sharing a frame keep their file order and play in it.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ReplayAction& a, const ReplayAction& b) { return a.frame < b.frame; });
    return true;
}

bool ReplayScript::parseLine(const std::string& text, uint32_t line)
{
    const std::vector<std::string> tokens = tokensOf(text);
    if (tokens.empty())
        return true;

    ReplayAction action;
    action.line = line;
    if (!toUnsigned(tokens[0], action.frame) || action.frame == 0)
        return fail(line, "'" + tokens[0] + "' is not a frame number (frames count from 1)");
    if (tokens.size() < 2)
        return fail(line, "an action must follow the frame number");

    const auto syntax = actionSyntax().find(tokens[1]);
    if (syntax == actionSyntax().end())
        return fail(line, "unknown action '" + tokens[1] + "'");
    action.type = syntax->second.type;
    // Too many arguments fail just as too few do: mouse-move 1 2 3 is refused with its usage.
    if (tokens.size() - 2 != syntax->second.arguments)
        return fail(line, std::string("expected '") + syntax->second.usage + "'");
    const std::vector<std::string> args(tokens.begin() + 2, tokens.end());

    switch (action.type)
    {
    case ReplayActionType::KEY_DOWN:
    case ReplayActionType::KEY_UP:
    {
        const auto key = keyboardKeyFromName(args[0]);
        // A name that maps to NONE is treated like an unknown name.
        if (!key || *key == KeyboardKey::NONE)
            return fail(line, "unknown key '" + args[0] + "'");
        action.key = *key;
        break;
    }
    case ReplayActionType::MOUSE_DOWN:
    case ReplayActionType::MOUSE_UP:
    {
        const auto button = mouseButtonFromName(args[0]);
        if (!button || *button == MouseButton::NONE)
            return fail(line, "unknown mouse button '" + args[0] + "'");
        action.mouseButton = *button;
        if (!toCoordinate(args[1], action.position.x) || !toCoordinate(args[2], action.position.y))
            return fail(line, "mouse position must be two numbers");
        break;
    }
    case ReplayActionType::MOUSE_MOVE:
        if (!toCoordinate(args[0], action.position.x) || !toCoordinate(args[1], action.position.y))
            return fail(line, "mouse position must be two numbers");
        break;
    case ReplayActionType::GAMEPAD_CONNECT:
    case ReplayActionType::GAMEPAD_DISCONNECT:
    case ReplayActionType::GAMEPAD_BUTTON:
    {
        uint64_t index = 0;
        // The index must be below input::GAMEPAD_SLOTS.
        if (!toUnsigned(args[0], index) || index >= input::GAMEPAD_SLOTS)
            return fail(line, "gamepad index must be 0 to 3");
        action.gamepad = static_cast<uint32_t>(index);
        if (action.type != ReplayActionType::GAMEPAD_BUTTON)
            break;
        const auto button = gamepadButtonFromName(args[1]);
        if (!button || *button == GamepadButton::NONE)
            return fail(line, "unknown gamepad button '" + args[1] + "'");
        action.gamepadButton = *button;
        // Only the literal tokens 0 and 1 are accepted, so 01 and true are refused.
        if (args[2] != "0" && args[2] != "1")
            return fail(line, "pressed must be 1 or 0");
        action.pressed = args[2] == "1";
        break;
    }
    case ReplayActionType::SCREENSHOT:
        // The path is kept as written; it is a single token, so it cannot contain whitespace.
        action.file = args[0];
        break;
    case ReplayActionType::QUIT:
        break;
    }
    actions.push_back(action);
    return true;
}
} // namespace tessel
