/*
 * Turns a cutoff and q into normalised second-order coefficients, and runs samples through the
 * difference equation. Retuning rewrites only the coefficients; the past two inputs and outputs
 * stay, so a filter can be retuned between samples.
 */
#include "Biquad.h"

#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
void Biquad::tune(double frequency, double q)
{
    // Keep the cutoff inside the audible band, where the formulas stay stable.
    const double clamped = std::clamp(frequency, 10.0, SAMPLE_RATE * 0.45);
    const double omega = 2.0 * PI * clamped / SAMPLE_RATE;
    const double cosine = std::cos(omega);
    const double alpha = std::sin(omega) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    switch (type)
    {
    case Type::LOW_PASS:
        b0 = (1.0 - cosine) / 2.0;
        b1 = 1.0 - cosine;
        b2 = b0;
        break;
    case Type::HIGH_PASS:
        b0 = (1.0 + cosine) / 2.0;
        b1 = -(1.0 + cosine);
        b2 = b0;
        break;
    case Type::BAND_PASS:
        b0 = alpha;
        b1 = 0.0;
        b2 = -alpha;
        break;
    }
    // Dividing every coefficient by a0 makes the output's own coefficient 1, so process never
    // divides.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 = -2.0 * cosine / a0;
    a2 = (1.0 - alpha) / a0;
}

float Biquad::process(float input)
{
    // Direct form I: a1 and a2 feed back earlier outputs with a minus sign.
    const double output = b0 * input + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    return static_cast<float>(output);
}
} // namespace soundgen
