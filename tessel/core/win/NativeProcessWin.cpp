/*
 * Windows side of the process services: debugger lines go through OutputDebugStringW, peak memory
 * comes from the process status API, and a process counts as running when it cannot be opened for
 * lack of rights or reports STILL_ACTIVE.
 */
#include "tessel/core/NativeProcess.h"
#include "tessel/core/win/WideText.h"

#include "tessel/core/win/WindowsHeaders.h"
#include <psapi.h>

namespace tessel::native
{
void writeDebuggerOutput(const char* line)
{
    // Lines arrive without a line feed, so one is added before the wide call.
    const std::wstring wide = win::toWide(line) + L"\n";
    OutputDebugStringW(wide.c_str());
}

long peakResidentKilobytes()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters)))
        return 0;
    // The peak working set is in bytes; dividing by 1024 turns, say, 52428800 into 51200
    // kilobytes.
    return static_cast<long>(counters.PeakWorkingSetSize / 1024);
}

void keepFreedMemoryForReuse()
{
    // The Windows heap keeps freed blocks already.
}

unsigned long processId()
{
    return GetCurrentProcessId();
}

bool isProcessRunning(unsigned long id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process)
        // A process of another user cannot be opened but still runs.
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}
} // namespace tessel::native
