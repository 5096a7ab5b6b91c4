#include "state/MyLevels.h"

namespace Grimvale
{
MyLevels* theMyLevels = nullptr;
} // namespace Grimvale
