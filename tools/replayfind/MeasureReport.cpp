/*
 * Turns a RouteMeasure into a report in three shapes: a fixed-width text table, a pretty-printed
 * JSON document, and a list of broken limits. toText and toJson read the same getters and walk
 * them in step, indexing presses, windows, landings and the timed flags by the same press position
 * i. toJson embeds the result of brokenGates for its gates, so the JSON and that list agree. The
 * report keeps only a reference to the measure, which must outlive it, and frames become seconds
 * at 60 per second.
 */
#include "MeasureReport.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <sstream>

namespace replayfind
{
namespace
{
// The replay rate used for every frames-to-seconds conversion here: 90 frames prints as 1.50 s.
constexpr double FRAMES_PER_SECOND = 60.0;

double seconds(uint64_t frames)
{
    return static_cast<double>(frames) / FRAMES_PER_SECOND;
}

// Gives a WindowEnd its JSON label; "?" comes back only for a value outside the three named cases,
// such as one made by a cast.
const char* endName(WindowEnd end)
{
    switch (end)
    {
    case WindowEnd::FAILS:
        return "fails";
    case WindowEnd::BLOCKED:
        return "blocked";
    case WindowEnd::SEARCHED:
        return "searched";
    }
    return "?";
}

// Formats one double through a printf pattern into a 64-byte buffer, which snprintf truncates
// rather than overruns; the pattern must take exactly one double.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes one side of a window as a named object {frames, end}, so a reader sees the reach and why
// it stopped together.
void writeReach(Writer& writer, const char* name, int reach, WindowEnd end)
{
    writer.Key(name);
    writer.StartObject();
    writer.Key("frames");
    writer.Int(reach);
    writer.Key("end");
    writer.String(endName(end));
    writer.EndObject();
}

// Writes a box as a named object with its four edges widened to double for the JSON writer.
void writeBox(Writer& writer, const char* name, const Box& box)
{
    writer.Key(name);
    writer.StartObject();
    writer.Key("left");
    writer.Double(static_cast<double>(box.left));
    writer.Key("bottom");
    writer.Double(static_cast<double>(box.bottom));
    writer.Key("right");
    writer.Double(static_cast<double>(box.right));
    writer.Key("top");
    writer.Double(static_cast<double>(box.top));
    writer.EndObject();
}
} // namespace

// Only a reference to the measure is kept, so the RouteMeasure must stay alive while the report is
// used; the level and replay names are copied into string members.
MeasureReport::MeasureReport(const RouteMeasure& initMeasure, const std::string& initLevel,
                             const std::string& initReplay)
    : measure(initMeasure), level(initLevel), replay(initReplay)
{
}

// SEARCHED adds "+", BLOCKED adds "|", FAILS adds nothing: a reach of 15 gives "15+", "15|" or
// "15", the marks the legend in toText explains.
std::string MeasureReport::windowText(int reach, WindowEnd end) const
{
    // A window that was not searched to its end may be wider: "15+".
    return std::to_string(reach) + (end == WindowEnd::SEARCHED ? "+" : end == WindowEnd::BLOCKED ? "|" : "");
}

// Builds the table: a heading line with finish frame, deaths and press count, one row per press,
// then the legend, the tightest window, lit checkpoints, the worst death cost and the off-screen
// landing count.
std::string MeasureReport::toText() const
{
    const auto& presses = measure.getPresses();
    const auto& windows = measure.getWindows();
    const auto& landings = measure.getLandings();
    std::ostringstream text;
    // Example: a finish frame of 3000 prints "(50.00 s)".
    text << level << " played by " << replay << ": finished at frame " << measure.getFinishFrame() << " ("
         << format("%.2f", seconds(measure.getFinishFrame())) << " s), " << measure.getDeaths() << " deaths, "
         << presses.size() << " presses\n";
    text << "press  down    up  earlier later window  shorter longer  landing\n";
    for (std::size_t i = 0; i < presses.size(); ++i)
    {
        char head[64];
        // The frames are cast to unsigned long long so they match %llu whatever uint64_t is on the
        // platform; the 5-wide columns line up under the header.
        std::snprintf(head, sizeof(head), "%5zu %5llu %5llu", i + 1,
                      static_cast<unsigned long long>(presses[i].down),
                      static_cast<unsigned long long>(presses[i].up));
        text << head;
        // An untimed press gets only its frames and a note; windows and landings are not read for
        // it.
        if (!measure.getTimed()[i])
        {
            text << "  brings the runner in\n";
            continue;
        }
        const PressWindow& window = windows[i];
        char row[160];
        // Hold columns show "-" unless holdsMeasured, so a press whose hold was not measured never
        // prints stale shorter or longer values.
        const std::string shorter =
            window.holdsMeasured ? windowText(window.shorter, window.shorterEnd) : "-";
        const std::string longer = window.holdsMeasured ? windowText(window.longer, window.longerEnd) : "-";
        // The widths match the header's columns; the 160-byte buffer bounds the row and snprintf
        // truncates anything longer.
        std::snprintf(row, sizeof(row), "  %7s %5s %6d  %7s %6s  ",
                      windowText(window.earlier, window.earlierEnd).c_str(),
                      windowText(window.later, window.laterEnd).c_str(), window.getWindow(), shorter.c_str(),
                      longer.c_str());
        text << row;
        const Landing& landing = landings[i];
        // A press that makes no jump has no landing to place.
        if (!landing.jumps)
            text << "no jump";
        else
        {
            char where[96];
            // The x printed is the centre of the runner box and y its bottom edge: left 100, right
            // 140, bottom 320 prints "(120, 320)".
            std::snprintf(where, sizeof(where), "frame %llu at (%.0f, %.0f) %s",
                          static_cast<unsigned long long>(landing.frame),
                          static_cast<double>((landing.runner.left + landing.runner.right) / 2.0F),
                          static_cast<double>(landing.runner.bottom),
                          landing.shown ? "shown" : "OFF SCREEN by");
            text << where;
            // Completes the "OFF SCREEN by" text with the distance outside the view.
            if (!landing.shown)
                text << format(" %.0f px", static_cast<double>(landing.outside));
        }
        text << "\n";
    }
    text << "(N+: searched no further; N|: one frame more leaves it or the neighbour it meets no frame of "
            "hold)\n";
    // getTightest returns an index; any value not below the press count is treated as none and the
    // line is left out, and otherwise a "+" marks a window that isOpen().
    const std::size_t tightest = measure.getTightest();
    if (tightest < presses.size())
        text << "tightest window: " << windows[tightest].getWindow()
             << (windows[tightest].isOpen() ? "+" : "") << " frames (press " << tightest + 1 << " at frame "
             << presses[tightest].down << ")\n";
    text << "checkpoints lit:";
    for (const auto& checkPoint : measure.getCheckPoints())
        text << " frame " << checkPoint.frame;
    // With no checkpoints the line reads "checkpoints lit: none".
    text << (measure.getCheckPoints().empty() ? " none\n" : "\n");
    const DeathCost& worst = measure.getWorstDeath();
    // A negative checkPoint index is reported as going back to the start rather than to a lit
    // checkpoint.
    text << "worst death cost: " << format("%.2f", seconds(worst.frames)) << " s (" << worst.frames
         << " frames, a death at frame " << worst.atFrame << " goes back to "
         << (worst.checkPoint < 0 ? "the start" : "the checkpoint lit") << " at frame " << worst.fromFrame
         << ")\n";
    text << "landings off screen: " << measure.getLandingsOffScreen() << "\n";
    return text.str();
}

// Mirrors toText in JSON with more fields (holdWindow, both landing boxes, checkpoint ranks) and a
// brokenGates array for the given gates; keys that do not apply to a press are left out rather
// than written as null.
std::string MeasureReport::toJson(const MeasureGates& gates) const
{
    const auto& presses = measure.getPresses();
    const auto& windows = measure.getWindows();
    const auto& landings = measure.getLandings();
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.StartObject();
    writer.Key("level");
    writer.String(level.c_str());
    writer.Key("replay");
    writer.String(replay.c_str());
    writer.Key("finishFrame");
    writer.Uint64(measure.getFinishFrame());
    writer.Key("seconds");
    writer.Double(seconds(measure.getFinishFrame()));
    writer.Key("deaths");
    writer.Int(measure.getDeaths());
    writer.Key("presses");
    writer.StartArray();
    for (std::size_t i = 0; i < presses.size(); ++i)
    {
        writer.StartObject();
        writer.Key("down");
        writer.Uint64(presses[i].down);
        writer.Key("up");
        writer.Uint64(presses[i].up);
        writer.Key("timed");
        writer.Bool(measure.getTimed()[i]);
        // The window and landing keys exist only for timed presses, so a consumer must check
        // "timed" first.
        if (measure.getTimed()[i])
        {
            const PressWindow& window = windows[i];
            writeReach(writer, "earlier", window.earlier, window.earlierEnd);
            writeReach(writer, "later", window.later, window.laterEnd);
            writer.Key("window");
            writer.Int(window.getWindow());
            // holdWindow is written only alongside shorter and longer.
            if (window.holdsMeasured)
            {
                writeReach(writer, "shorter", window.shorter, window.shorterEnd);
                writeReach(writer, "longer", window.longer, window.longerEnd);
                writer.Key("holdWindow");
                writer.Int(window.getHoldWindow());
            }
            const Landing& landing = landings[i];
            writer.Key("landing");
            writer.StartObject();
            writer.Key("jumps");
            writer.Bool(landing.jumps);
            if (landing.jumps)
            {
                writer.Key("frame");
                writer.Uint64(landing.frame);
                writeBox(writer, "runner", landing.runner);
                writeBox(writer, "view", landing.view);
                writer.Key("shown");
                writer.Bool(landing.shown);
                writer.Key("outside");
                writer.Double(static_cast<double>(landing.outside));
            }
            writer.EndObject();
        }
        writer.EndObject();
    }
    writer.EndArray();
    const std::size_t tightest = measure.getTightest();
    writer.Key("tightestWindow");
    // tightestWindow is written as null when there is none, so the key is present in every
    // document.
    if (tightest < presses.size())
    {
        writer.StartObject();
        writer.Key("frames");
        writer.Int(windows[tightest].getWindow());
        writer.Key("atLeast");
        // atLeast carries isOpen(), the same flag that adds "+" in the text table.
        writer.Bool(windows[tightest].isOpen());
        writer.Key("press");
        writer.Uint64(tightest + 1);
        writer.Key("down");
        writer.Uint64(presses[tightest].down);
        writer.EndObject();
    }
    else
        writer.Null();
    writer.Key("checkPoints");
    writer.StartArray();
    for (const auto& checkPoint : measure.getCheckPoints())
    {
        writer.StartObject();
        writer.Key("frame");
        writer.Uint64(checkPoint.frame);
        writer.Key("rank");
        writer.Int(checkPoint.rank);
        writer.EndObject();
    }
    writer.EndArray();
    const DeathCost& worst = measure.getWorstDeath();
    writer.Key("worstDeathCost");
    writer.StartObject();
    writer.Key("frames");
    writer.Uint64(worst.frames);
    writer.Key("seconds");
    writer.Double(seconds(worst.frames));
    writer.Key("atFrame");
    writer.Uint64(worst.atFrame);
    writer.Key("fromFrame");
    writer.Uint64(worst.fromFrame);
    writer.Key("fromCheckPoint");
    // fromCheckPoint stays signed: a negative value stands for the start, as in toText.
    writer.Int(worst.checkPoint);
    writer.EndObject();
    writer.Key("landingsOffScreen");
    writer.Uint64(measure.getLandingsOffScreen());
    writer.Key("brokenGates");
    writer.StartArray();
    // brokenGates is recomputed here, so the array matches what a direct call with the same gates
    // returns.
    for (const auto& broken : brokenGates(gates))
        writer.String(broken.c_str());
    writer.EndArray();
    writer.EndObject();
    // Takes the buffer's size rather than reading up to a NUL, and adds a newline so the output
    // ends like a text file.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// Checks three limits in order (press windows, worst death, off-screen landings) and returns one
// printable sentence per breach.
std::vector<std::string> MeasureReport::brokenGates(const MeasureGates& gates) const
{
    std::vector<std::string> broken;
    const auto& presses = measure.getPresses();
    const auto& windows = measure.getWindows();
    // Only measured windows are checked, and with the default minWindow of 0 only a negative
    // window fails. Example: minWindow 3 and a window of 2 at press 4, frame 510, gives "press 4
    // at frame 510 has a window of 2 frames, under 3".
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].measured && windows[i].getWindow() < gates.minWindow)
            broken.push_back("press " + std::to_string(i + 1) + " at frame " +
                             std::to_string(presses[i].down) + " has a window of " +
                             std::to_string(windows[i].getWindow()) + " frames, under " +
                             std::to_string(gates.minWindow));
    const DeathCost& worst = measure.getWorstDeath();
    // A negative maxDeathSeconds, the default -1, turns this check off. Example: a limit of 2 and
    // a worst death of 150 frames (2.50 s) breaks it.
    if (gates.maxDeathSeconds >= 0.0 && seconds(worst.frames) > gates.maxDeathSeconds)
        broken.push_back("a death at frame " + std::to_string(worst.atFrame) + " costs " +
                         format("%.2f", seconds(worst.frames)) + " s, over " +
                         format("%g", gates.maxDeathSeconds) + " s");
    const std::size_t offScreen = measure.getLandingsOffScreen();
    // A negative maxOffScreen turns this check off; the sign is tested before the cast to size_t,
    // so the default -1 never wraps to a huge limit.
    if (gates.maxOffScreen >= 0 && offScreen > static_cast<std::size_t>(gates.maxOffScreen))
        broken.push_back(std::to_string(offScreen) + " landings are off screen at their press, over " +
                         std::to_string(gates.maxOffScreen));
    return broken;
}
} // namespace replayfind
