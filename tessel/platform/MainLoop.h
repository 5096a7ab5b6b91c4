#pragma once

#include <string>
#include <vector>

namespace tessel
{
// What every process entry does once it has the arguments as UTF-8: store them, let the game set
// itself up, then alternate between draining the platform's events and running one engine frame
// until either asks to stop. Returns the process's exit status.
int runMainLoop(std::vector<std::string> arguments);
} // namespace tessel
