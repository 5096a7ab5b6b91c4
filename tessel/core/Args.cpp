/*
 * Stores a copy of the command line in a function-local static that getArgs returns by reference.
 */
#include "tessel/core/Args.h"

namespace tessel
{
namespace
{
std::vector<std::string>& storedArgs()
{
    static std::vector<std::string> args;
    return args;
}
} // namespace

void setArgs(const std::vector<std::string>& args)
{
    storedArgs() = args;
}

const std::vector<std::string>& getArgs()
{
    return storedArgs();
}
} // namespace tessel
