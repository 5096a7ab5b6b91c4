#pragma once

#include <cstddef>
#include <vector>

namespace soundgen
{
// A small hall after the classic Schroeder-Moorer design (eight damped combs into four allpasses
// per side, the right side's delays a little longer for width). Gives the dry synthesized
// sounds a space to sit in, like a stone valley at night.
class Reverb
{
public:
    // `size` (0..1) sets the decay time, `damping` (0..1) how fast the highs die away.
    Reverb(float size, float damping);

    // One input sample (mono) in, one stereo pair of wet signal out.
    void process(float input, float& left, float& right);

private:
    struct Comb
    {
        std::vector<float> buffer;
        std::size_t index = 0;
        float store = 0.0F;
    };
    struct Allpass
    {
        std::vector<float> buffer;
        std::size_t index = 0;
    };

    float runComb(Comb& comb, float input) const;
    static float runAllpass(Allpass& allpass, float input);

    float feedback;
    float damping;
    std::vector<Comb> combs[2];
    std::vector<Allpass> allpasses[2];
};
} // namespace soundgen
