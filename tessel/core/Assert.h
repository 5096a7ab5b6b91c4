#pragma once

namespace tessel
{
// Reports a broken programming contract and stops the process.
[[noreturn]] void assertionFailed(const char* condition, const char* file, int line);
} // namespace tessel

// Kept in every build: these guard contracts whose violation would corrupt state silently.
#define TESSEL_ASSERT(condition)                                                                             \
    do                                                                                                       \
    {                                                                                                        \
        if (!(condition))                                                                                    \
            ::tessel::assertionFailed(#condition, __FILE__, __LINE__);                                       \
    } while (false)
