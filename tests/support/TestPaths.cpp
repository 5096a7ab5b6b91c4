/*
 * Each folder string is built once from a build-time macro and returned by reference for the rest
 * of the process.
 */
#include "support/TestPaths.h"

namespace testing_support
{
const std::string& testDataFolder()
{
    static const std::string folder = GRIMVALE_TEST_DATA;
    return folder;
}

const std::string& resourcesFolder()
{
    static const std::string folder = GRIMVALE_RESOURCES;
    return folder;
}
} // namespace testing_support
