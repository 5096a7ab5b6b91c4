#include "tessel/core/Log.h"

#include "tessel/core/NativeProcess.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace tessel
{
namespace
{
void writeLine(const char* text)
{
    std::fputs(text, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    native::writeDebuggerOutput(text);
}

// The last line written and how many identical ones came after it, guarded so that lines from
// other threads never interleave.
class LogState
{
public:
    void write(const char* text)
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (repeats < SIZE_MAX && !last.empty() && last == text)
        {
            ++repeats;
            return;
        }
        writeRepeats();
        writeLine(text);
        last = text;
    }

    void flush()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        writeRepeats();
        last.clear();
    }

    char buffer[LOG_BUFFER_SIZE];
    std::mutex bufferMutex;

private:
    void writeRepeats()
    {
        if (repeats == 0)
            return;
        // No %zu: the Windows C library of the mingw build may not know it.
        const std::string line = "(last line repeated " + std::to_string(repeats) + " more " +
                                 (repeats == 1 ? "time" : "times") + ")";
        writeLine(line.c_str());
        repeats = 0;
    }

    std::mutex mutex;
    std::string last;
    std::size_t repeats = 0;
};

// Never destroyed: destructors of other statics may still log at exit.
LogState& state()
{
    static LogState* const logState = []
    {
        auto* made = new LogState();
        std::atexit(flushLog);
        return made;
    }();
    return *logState;
}
} // namespace

void log(const char* format, ...)
{
    LogState& logState = state();
    // One buffer for the process.
    const std::lock_guard<std::mutex> lock(logState.bufferMutex);

    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(logState.buffer, sizeof(logState.buffer), format, arguments);
    va_end(arguments);
    logState.write(logState.buffer);
}

void flushLog()
{
    state().flush();
}
} // namespace tessel
