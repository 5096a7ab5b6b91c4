#pragma once

#include <string>
#include <vector>

namespace tessel
{
// The process's command line as UTF-8 strings, the executable's path first.
void setArgs(const std::vector<std::string>& args);
const std::vector<std::string>& getArgs();
} // namespace tessel
