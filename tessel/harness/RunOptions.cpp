/*
 * Turns a command line into RunOptions. Each argument is looked up in a fixed order: built-in
 * flags, then game flags, then game optional switches, then valued switches (built-in and game). A
 * valued switch hands its text to a Setter, which either stores it or says what is wrong, and the
 * first problem becomes the single error line. After the loop, a screenshot is checked against the
 * renderer, and game switches left with no value are dropped from gameValues.
 */
#include "tessel/harness/RunOptions.h"

#include "tessel/video/RendererDriver.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>

namespace tessel
{
namespace
{
// Whole decimal numbers only: no sign, exponent, spaces or trailing letters.
std::optional<uint64_t> parseUnsigned(const std::string& text, uint64_t minimum, uint64_t maximum)
{
    // Twenty digits is the length of the largest uint64_t. Longer text is refused, even when the
    // extra length is leading zeros.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    uint64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        const auto digit = static_cast<uint64_t>(c - '0');
        // The check comes before multiplying: value * 10 + digit would exceed the maximum exactly
        // when value is above (max - digit) / 10. For example, 18446744073709551615 passes, while
        // 18446744073709551616 is refused at its last digit.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // The range is checked only after the whole text is read, so "0" with minimum 1 is refused;
    // this is what rejects --frames 0.
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

using Setter = std::function<std::string(const std::string&)>; // "" when taken, else what is wrong

// A file or folder name: anything but nothing, and not the next switch taken for a name.
Setter nameInto(std::string& target)
{
    // The lambda keeps a reference to target, so it writes into the field or gameValues entry it
    // was built for. A refused value leaves target as it was.
    return [&target](const std::string& value) -> std::string
    {
        if (value.empty())
            return "an empty name";
        if (value[0] == '-')
            return "a switch where a name belongs";
        target = value;
        return {};
    };
}
} // namespace

bool RunOptions::draws() const
{
    // An empty renderer means the standard driver. A name no driver knows gives null, which counts
    // as drawing nothing.
    const video::RendererDriver* driver =
        renderer.empty() ? &video::RendererDriver::standard() : video::RendererDriver::named(renderer);
    return driver && driver->draws;
}

RunOptions RunOptions::parse(const std::vector<std::string>& args,
                             const std::vector<std::string>& gameSwitches,
                             const std::vector<std::string>& gameOptionalSwitches,
                             const std::vector<std::string>& gameFlags)
{
    RunOptions options;
    // Flags take no value; each one only sets its field.
    const std::map<std::string, std::function<void()>> flags = {
        {"--fixed-step", [&] { options.fixedStep = true; }},
        {"--headless", [&] { options.headless = true; }},
        {"--no-vsync", [&] { options.noVsync = true; }},
        {"--fullscreen", [&] { options.fullscreen = true; }},
    };
    // Built once, so the limit in the error text is the same one parseUnsigned enforces.
    const std::string framesRange = "a whole number from 1 to " + std::to_string(MAX_FRAMES);
    std::map<std::string, Setter> valued = {
        {"--frames",
         [&](const std::string& v) -> std::string
         {
             options.frames = parseUnsigned(v, 1, MAX_FRAMES);
             return options.frames ? "" : "not " + framesRange;
         }},
        {"--seed",
         [&](const std::string& v) -> std::string
         {
             const auto seed = parseUnsigned(v, 0, std::numeric_limits<uint32_t>::max());
             if (!seed)
                 return "not a whole number from 0 to " +
                        std::to_string(std::numeric_limits<uint32_t>::max());
             options.seed = static_cast<uint32_t>(*seed);
             return {};
         }},
        {"--renderer",
         [&](const std::string& v) -> std::string
         {
             if (!video::RendererDriver::named(v))
                 return "not one of " + video::RendererDriver::listNames(false);
             options.renderer = v;
             return {};
         }},
        {"--screenshot", nameInto(options.screenshot)},
        {"--replay", nameInto(options.replay)},
        {"--report", nameInto(options.report)},
        {"--record-draws", nameInto(options.recordDraws)},
        {"--audio-out", nameInto(options.audioOut)},
        {"--save-dir", nameInto(options.saveDir)},
    };
    // emplace leaves an existing key alone, so a game switch named like a built-in one still goes
    // to the built-in. operator[] creates an empty entry for every game switch up front, and the
    // final cleanup erases the ones that never got a value.
    for (const std::string& gameSwitch : gameSwitches)
        valued.emplace(gameSwitch, nameInto(options.gameValues[gameSwitch]));

    // Records the game flags and optional switches actually given, so their empty values survive
    // the final cleanup.
    std::set<std::string> optionalGiven;
    // Only the first problem is kept, and the loop below stops as soon as one is set.
    const auto refuse = [&options](const std::string& message)
    {
        if (options.error.empty())
            options.error = message;
    };
    // Index 0 is the program's own name and is skipped.
    for (std::size_t i = 1; i < args.size() && options.error.empty(); ++i)
    {
        const std::string& arg = args[i];
        if (const auto flag = flags.find(arg); flag != flags.end())
        {
            flag->second();
            continue;
        }
        if (std::find(gameFlags.begin(), gameFlags.end(), arg) != gameFlags.end())
        {
            options.gameValues[arg] = std::string();
            optionalGiven.insert(arg);
            continue;
        }
        if (std::find(gameOptionalSwitches.begin(), gameOptionalSwitches.end(), arg) !=
            gameOptionalSwitches.end())
        {
            // A following word is taken as the value only if it is non-empty and does not start
            // with '-'. For example, "-level -fullscreen" leaves -level empty and reads
            // -fullscreen as the next argument.
            const bool valueFollows = i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-';
            options.gameValues[arg] = valueFollows ? args[++i] : std::string();
            optionalGiven.insert(arg);
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end())
        {
            refuse("Unknown argument '" + arg + "'");
            continue;
        }
        // A valued switch given as the last argument has nothing to take.
        if (i + 1 >= args.size())
        {
            refuse("Missing value for " + arg);
            continue;
        }
        // The value is consumed even when the setter refuses it; the loop then ends on the error.
        const std::string& value = args[++i];
        const std::string wrong = option->second(value);
        if (!wrong.empty())
            refuse("Invalid value '" + value + "' for " + arg + ": " + wrong);
    }
    // This is checked after all arguments are read, so the order of --screenshot and --renderer
    // does not matter.
    if (!options.draws() && !options.screenshot.empty())
        refuse("--screenshot " + options.screenshot + " cannot be taken with --renderer " + options.renderer +
               ", which draws nothing");
    // A game switch given no good value is as if it were absent (a flag or an optional value alone
    // stays).
    for (auto entry = options.gameValues.begin(); entry != options.gameValues.end();)
        entry = entry->second.empty() && !optionalGiven.count(entry->first) ? options.gameValues.erase(entry)
                                                                            : std::next(entry);
    return options;
}
} // namespace tessel
