#pragma once

#include <cstddef>

namespace tessel
{
// Size of the formatting buffer; longer messages are cut, never overflowed.
constexpr std::size_t LOG_BUFFER_SIZE = 65536;

// printf-style; writes one line to standard error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace tessel
