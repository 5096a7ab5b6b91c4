/*
 * Defines the global records pointer and the rule that merges a run into a best.
 */
#include "state/Records.h"

namespace Grimvale
{
Records* theRecords = nullptr;

// Each field is compared alone: best {10, 2, 3} with run {12, 0, 5} gives {10, 0, 5} and true.
bool Records::keepBetter(Best& best, const Best& run)
{
    bool beaten = false;
    if (run.time < best.time)
    {
        best.time = run.time;
        beaten = true;
    }
    if (run.deaths < best.deaths)
    {
        best.deaths = run.deaths;
        beaten = true;
    }
    if (run.gems > best.gems)
    {
        best.gems = run.gems;
        beaten = true;
    }
    return beaten;
}
} // namespace Grimvale
