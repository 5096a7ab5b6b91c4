/*
 * Lists four scale modes as 32-bit values numbered from zero.
 */
#pragma once

#include <cstdint>

namespace tessel::scene
{
enum class ScaleMode : int32_t
{
    EXACT_FIT = 0,
    NO_SCALE,
    NO_BORDER,
    SHOW_ALL
};
} // namespace tessel::scene
