#include "state/Records.h"

namespace Grimvale
{
Records* theRecords = nullptr;
} // namespace Grimvale
