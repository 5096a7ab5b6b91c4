/*
 * Logs each reported problem once and keeps it in the list.
 */
#include "level/ProblemList.h"

#include "tessel/core/Log.h"

namespace Grimvale
{
void ProblemList::report(const std::string& message)
{
    tessel::log("%s", message.c_str());
    messages.push_back(message);
}
} // namespace Grimvale
