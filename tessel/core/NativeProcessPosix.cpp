#ifndef _WIN32
#include "tessel/core/NativeProcess.h"

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void keepFreedMemoryForReuse()
{
#ifdef __GLIBC__
    // The top of the heap is given back only beyond this much free memory (by default 128 KiB),
    // and blocks up to this size (decoded pictures, mip levels, the rasteriser's buffers) come
    // from the heap too rather than from mappings of their own, which are faulted in afresh.
    constexpr int KEPT_BYTES = 64 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, KEPT_BYTES);
    mallopt(M_MMAP_THRESHOLD, KEPT_BYTES);
#endif
}

unsigned long processId()
{
    return static_cast<unsigned long>(getpid());
}

bool isProcessRunning(unsigned long id)
{
    // Signal 0 only asks; a process of another user answers "not permitted" but still runs.
    const auto pid = static_cast<pid_t>(id);
    if (pid <= 0 || static_cast<unsigned long>(pid) != id)
        return false;
    return kill(pid, 0) == 0 || errno == EPERM;
}
} // namespace tessel::native
#endif
