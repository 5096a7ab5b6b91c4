#pragma once

#include "RouteMeasure.h"

#include <string>
#include <vector>

namespace replayfind
{
// Limits a measured route must keep; a limit left at its default is not checked.
struct MeasureGates
{
    int minWindow = 0;             // frames: no press may have fewer to start in
    double maxDeathSeconds = -1.0; // no death may cost more replay time
    int maxOffScreen = -1;         // landings out of the view at the press
};

// Tells what a RouteMeasure found: a table on the terminal, the same as JSON, and the limits broken.
class MeasureReport
{
public:
    MeasureReport(const RouteMeasure& measure, const std::string& level, const std::string& replay);

    std::string toText() const;
    std::string toJson(const MeasureGates& gates) const;
    // One line per limit broken; empty when the route keeps them all.
    std::vector<std::string> brokenGates(const MeasureGates& gates) const;

private:
    std::string windowText(int reach, WindowEnd end) const;

    const RouteMeasure& measure;
    std::string level;
    std::string replay;
};
} // namespace replayfind
