/*
 * Logs the failed condition and its source position, then aborts without running exit handlers.
 */
#include "tessel/core/Assert.h"

#include "tessel/core/Log.h"

#include <cstdlib>

namespace tessel
{
void assertionFailed(const char* condition, const char* file, int line)
{
    log("Assertion failed: %s, file %s, line %d", condition, file, line);
    std::abort();
}
} // namespace tessel
