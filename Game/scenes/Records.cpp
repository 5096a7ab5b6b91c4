#include "scenes/Records.h"

namespace Grimvale
{
Records* theRecords = nullptr;
} // namespace Grimvale
