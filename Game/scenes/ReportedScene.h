#pragma once

#include "tessel/harness/Harness.h"

namespace Grimvale
{
// What a scene of the game tells the run report: its name, and its part of the report, the
// "level" and "menu" values (null where the scene has none). The application asks the current
// scene through this, so a new scene brings its own name and part with it.
class ReportedScene
{
public:
    virtual ~ReportedScene() = default;

    // The report's name of the scene: its class name, e.g. "MainMenu".
    virtual const char* getSceneName() const = 0;
    // The run report's "level" value.
    virtual void writeLevelReport(tessel::ReportWriter& writer) const { writer.Null(); }
    // The run report's "menu" value.
    virtual void writeMenuReport(tessel::ReportWriter& writer) const { writer.Null(); }
};
} // namespace Grimvale
