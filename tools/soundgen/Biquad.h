#pragma once

namespace soundgen
{
// Second-order filter with the usual audio cookbook coefficients. The cutoff may change from one
// sample to the next (sweeps); the state carries over, so sweeps stay smooth.
class Biquad
{
public:
    enum class Type
    {
        LOW_PASS,
        HIGH_PASS,
        BAND_PASS, // 0 dB at the centre
    };

    Biquad(Type type, double frequency, double q) : type(type) { tune(frequency, q); }

    void tune(double frequency, double q);
    float process(float input);

private:
    Type type;
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};
} // namespace soundgen
