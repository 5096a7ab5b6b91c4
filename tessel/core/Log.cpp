#include "tessel/core/Log.h"

#include "tessel/core/NativeProcess.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace tessel
{
void log(const char* format, ...)
{
    // One buffer for the process, guarded so that lines from other threads never interleave.
    static char buffer[LOG_BUFFER_SIZE];
    static std::mutex bufferMutex;
    const std::lock_guard<std::mutex> lock(bufferMutex);

    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);

    std::fputs(buffer, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    native::writeDebuggerOutput(buffer);
}
} // namespace tessel
