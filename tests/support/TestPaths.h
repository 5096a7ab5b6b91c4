#pragma once

#include <string>

namespace testing_support
{
// Where the tests find their files. Only TestPaths.cpp is compiled with the build's own folders, so
// every other test source compiles the same in any clone and the compiler cache serves it.
const std::string& testDataFolder();  // tests/data of the sources
const std::string& resourcesFolder(); // the build's Resources folder
} // namespace testing_support
