#pragma once

#include <cstdint>
#include <vector>

namespace fuzz_support
{
// Recomputes the CRC of every whole Ogg page found in the bytes, so that a mutation inside a
// page reaches the checks and the decoder behind the CRC instead of stopping at it.
void resealOggPages(std::vector<uint8_t>& bytes);
} // namespace fuzz_support
