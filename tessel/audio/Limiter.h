#pragma once

#include <cstdint>
#include <vector>

namespace tessel::audio
{
// Keeps the stereo mix under a ceiling without clipping it. The mix is delayed by a short
// look-ahead, so the gain can glide down over that time and already be low enough when a peak
// comes out; it then recovers slowly. A crowd of sounds gets quieter, its waves keep their shape.
//
// The gain for the frame leaving the delay is the mean, over the look-ahead window, of the
// smallest gain any frame in the window still waiting needs: every term of that mean is at most
// what the leaving frame needs, so the mean is too, and the ramp ends exactly at the peak.
class Limiter
{
public:
    Limiter(int32_t sampleRate, float ceiling = DEFAULT_CEILING, float lookAheadSeconds = 0.002F,
            float releaseSeconds = 0.2F);

    // In place; allocates nothing.
    void process(float* interleavedStereo, int32_t frames);

    // Frames every sample comes out later than it went in.
    int32_t getDelayFrames() const { return delayFrames; }
    float getCeiling() const { return ceiling; }
    // The gain applied to the last frame that came out.
    float getGain() const { return gain; }
    // Samples the last-resort clamp to full scale had to catch (rounding); 0 in every normal run.
    uint64_t getClampedSamples() const { return clampedSamples; }

    // About -0.18 dBFS: a little room under full scale for rounding.
    static constexpr float DEFAULT_CEILING = 0.98F;

private:
    struct Need
    {
        float gain;
        int64_t frame;
    };

    float pushNeed(float need);

    float ceiling;
    double releaseCoefficient;
    int32_t delayFrames;
    int32_t window; // frames in the look-ahead window: the delay and the frame arriving
    int64_t frameCounter = 0;

    // Delay line of interleaved stereo frames.
    std::vector<float> delayLine;
    int32_t delayPosition = 0;

    // The smallest need of the window: a ring of ascending needs, oldest first.
    std::vector<Need> needs;
    int32_t needsFirst = 0;
    int32_t needsCount = 0;

    // Released envelope and its moving mean over the window; in double, as a float envelope
    // would stall short of 1 when the steps of the release fall below its precision.
    double envelope = 1.0;
    std::vector<double> envelopes;
    int32_t envelopePosition = 0;
    int32_t envelopesBelowOne = 0;
    double envelopeSum = 0.0;

    float gain = 1.0F;
    uint64_t clampedSamples = 0;
};
} // namespace tessel::audio
