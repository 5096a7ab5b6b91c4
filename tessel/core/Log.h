#pragma once

#include <cstddef>

namespace tessel
{
// Size of the formatting buffer; longer messages are cut, never overflowed.
constexpr std::size_t LOG_BUFFER_SIZE = 65536;

// printf-style; writes one line to standard error. A line identical to the one before is counted,
// not written: "(last line repeated N more times)" follows when a different line comes, at
// flushLog and at exit, so a broken file read in a loop cannot flood the log.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Writes the count of lines held back as repeats, if any.
void flushLog();
} // namespace tessel
