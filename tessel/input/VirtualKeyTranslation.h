#pragma once

#include "tessel/events/KeyboardKey.h"

#include <cstdint>

namespace tessel::input
{
// A Windows virtual-key code as the engine's key; codes without a key give NONE. Portable, so the
// table is checked on every platform.
KeyboardKey translateVirtualKey(uint32_t virtualKey);
} // namespace tessel::input
