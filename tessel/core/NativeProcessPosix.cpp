#ifndef _WIN32
#include "tessel/core/NativeProcess.h"

#include <sys/resource.h>

namespace tessel::native
{
void writeDebuggerOutput(const char* /*line*/)
{
    // Standard error is the debugger's output here.
}

long peakResidentKilobytes()
{
    rusage usage{};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? usage.ru_maxrss : 0; // kilobytes on Linux
}
} // namespace tessel::native
#endif
