#include "tessel/harness/RunOptions.h"

#include "tessel/core/Log.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>

namespace tessel
{
namespace
{
std::optional<uint64_t> parseUnsigned(const std::string& text, uint64_t maximum)
{
    if (text.empty() || text[0] == '-' || text[0] == '+')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > maximum)
        return std::nullopt;
    return value;
}
} // namespace

RunOptions RunOptions::parse(const std::vector<std::string>& args)
{
    RunOptions options;
    const std::map<std::string, std::function<void()>> flags = {
        {"--fixed-step", [&] { options.fixedStep = true; }},
        {"--headless", [&] { options.headless = true; }},
        {"--no-vsync", [&] { options.noVsync = true; }},
        {"--fullscreen", [&] { options.fullscreen = true; }},
    };
    const std::map<std::string, std::function<bool(const std::string&)>> valued = {
        {"--frames",
         [&](const std::string& v) { return bool(options.frames = parseUnsigned(v, UINT64_MAX)); }},
        {"--seed",
         [&](const std::string& v)
         {
             const auto seed = parseUnsigned(v, std::numeric_limits<uint32_t>::max());
             if (seed)
                 options.seed = static_cast<uint32_t>(*seed);
             return seed.has_value();
         }},
        {"--renderer",
         [&](const std::string& v)
         {
             const bool known = v == "empty" || v == "gl" || v == "d3d11";
             if (known)
                 options.renderer = v;
             return known;
         }},
        {"--screenshot", [&](const std::string& v) { return !(options.screenshot = v).empty(); }},
        {"--replay", [&](const std::string& v) { return !(options.replay = v).empty(); }},
        {"--report", [&](const std::string& v) { return !(options.report = v).empty(); }},
        {"--record-draws", [&](const std::string& v) { return !(options.recordDraws = v).empty(); }},
        {"--audio-out", [&](const std::string& v) { return !(options.audioOut = v).empty(); }},
        {"--save-dir", [&](const std::string& v) { return !(options.saveDir = v).empty(); }},
    };

    for (std::size_t i = 1; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (const auto flag = flags.find(arg); flag != flags.end())
        {
            flag->second();
            continue;
        }
        const auto option = valued.find(arg);
        if (option == valued.end())
            continue;
        if (i + 1 >= args.size())
        {
            log("Missing value for %s", arg.c_str());
            continue;
        }
        const std::string& value = args[++i];
        if (!option->second(value))
            log("Ignoring invalid value '%s' for %s", value.c_str(), arg.c_str());
    }
    return options;
}
} // namespace tessel
