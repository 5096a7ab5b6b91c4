#include "state/Progress.h"

namespace Grimvale
{
Progress* theProgress = nullptr;
} // namespace Grimvale
