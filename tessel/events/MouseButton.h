/*
 * Mouse button codes 0 to 5; COUNT sizes their name table.
 */
#pragma once

#include <cstdint>

namespace tessel
{
enum class MouseButton : int32_t
{
    NONE = 0,
    LEFT,
    RIGHT,
    MIDDLE,
    X1,
    X2,
    COUNT
};
} // namespace tessel
