#pragma once

#include "Synth.h"

#include <string>
#include <vector>

namespace soundgen
{
// One sound effect of the game: the file it is written to, how it is made, and how loud its
// loudest tenth of a second should be (dBFS), so the effects sit at one level in play.
struct Effect
{
    std::string file;
    std::function<Signal()> make;
    double loudnessDb;
    bool loops;
};

const std::vector<Effect>& gameEffects();
} // namespace soundgen
