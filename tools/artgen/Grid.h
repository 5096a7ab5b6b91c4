#pragma once

namespace artgen
{
// Sizes every picture agrees on. Solids are whole multiples of TILE, so levels snap together on an 80 px
// grid; every picture is painted at one logical pixel per PIXEL screen pixels, so all share one grain.
struct Grid
{
    static constexpr int PIXEL = 4;
    static constexpr int TILE = 80;
    static constexpr int TILE_LOGICAL = TILE / PIXEL;
};
} // namespace artgen
