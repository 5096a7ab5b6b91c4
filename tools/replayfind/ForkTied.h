#pragma once

#include <sys/types.h>

namespace replayfind
{
// fork(), with the child killed when its parent goes, so a stopped run leaves no process behind.
// Both streams are flushed first, so nothing buffered is written twice.
pid_t forkTied();
} // namespace replayfind
