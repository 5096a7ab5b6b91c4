#include "Effects.h"

#include <algorithm>
#include <cmath>

namespace soundgen
{
namespace
{
using Type = Biquad::Type;

Curve constant(double value)
{
    return [value](double) { return value; };
}

Curve pluck(double attack, double decay)
{
    return [attack, decay](double t) { return pluckEnvelope(t, attack, decay); };
}

// A pitch that falls from `from` + `to` to `to` Hz with time constant `tau`: the body of thumps.
Curve drop(double from, double to, double tau)
{
    return [from, to, tau](double t) { return to + from * std::exp(-t / tau); };
}

// A voice for one-shots: ends on silence however far its envelope has decayed.
Signal tone(double seconds, Wave wave, const Curve& frequency, const Curve& level)
{
    Signal out = voice(seconds, wave, frequency, level);
    fadeEnds(out, 0.0, 0.01);
    return out;
}

Signal noiseBurst(Random& random, double seconds, Type type, double frequency, double q, double attack,
                  double decay)
{
    return shaped(filtered(whiteNoise(seconds, random), type, frequency, q), pluck(attack, decay));
}

Signal spawn()
{
    // A quick rising D minor arpeggio of small bells over a breath of air: the runner appears.
    Random random(101);
    Signal out;
    const double notes[] = {74.0, 77.0, 81.0, 86.0};
    for (int i = 0; i < 4; ++i)
        mixInto(out, bell(0.9, midiToHz(notes[i]), 0.32, false), 0.055 * i,
                0.5F - 0.07F * static_cast<float>(i));
    Signal whoosh = filtered(
        whiteNoise(0.5, random), Type::BAND_PASS, [](double t) { return 500.0 * std::pow(8.0, t / 0.5); },
        1.2);
    mixInto(out, shaped(whoosh, [](double t) { return holdEnvelope(t, 0.22, 0.22, 0.28); }), 0.0, 0.5F);
    return withRoom(out, 0.6F, 0.35F, 0.6);
}

Signal jump()
{
    // A soft upward whoop with a little rush of air.
    Random random(202);
    Signal body = tone(
        0.2, Wave::TRIANGLE, [](double t) { return 210.0 * std::pow(2.6, std::min(t / 0.12, 1.0)); },
        pluck(0.006, 0.055));
    body = filtered(body, Type::LOW_PASS, 2500.0, 0.7);
    Signal air = filtered(
        whiteNoise(0.12, random), Type::BAND_PASS, [](double t) { return 1200.0 + 8000.0 * t; }, 1.0);
    mixInto(body, shaped(air, pluck(0.01, 0.03)), 0.0, 0.35F);
    return body;
}

Signal bounceJump()
{
    // A springy boing: the pitch leaps up and wobbles as the pad lets go, over a low kick.
    Random random(303);
    const Curve spring = [](double t)
    {
        return (170.0 + 380.0 * (1.0 - std::exp(-t / 0.06))) *
               (1.0 + 0.06 * std::sin(2.0 * PI * 16.0 * t) * std::exp(-t / 0.15));
    };
    Signal out = tone(0.5, Wave::SINE, spring, pluck(0.004, 0.14));
    mixInto(
        out,
        filtered(tone(
                     0.5, Wave::TRIANGLE, [spring](double t) { return 2.0 * spring(t); }, pluck(0.004, 0.07)),
                 Type::LOW_PASS, 3000.0, 0.7),
        0.0, 0.3F);
    mixInto(out, tone(0.15, Wave::SINE, drop(70.0, 55.0, 0.03), pluck(0.002, 0.05)), 0.0, 0.8F);
    Signal air = filtered(
        whiteNoise(0.2, random), Type::BAND_PASS, [](double t) { return 800.0 + 12000.0 * t; }, 1.0);
    mixInto(out, shaped(air, pluck(0.01, 0.05)), 0.0, 0.3F);
    return withRoom(out, 0.4F, 0.2F, 0.3);
}

Signal wallHit()
{
    // A dull body thump against stone, with a trace of grit.
    Random random(404);
    Signal out = tone(0.22, Wave::SINE, drop(90.0, 55.0, 0.025), pluck(0.002, 0.05));
    mixInto(out, noiseBurst(random, 0.1, Type::LOW_PASS, 900.0, 0.7, 0.001, 0.018), 0.0, 0.8F);
    mixInto(out, noiseBurst(random, 0.05, Type::BAND_PASS, 2400.0, 2.0, 0.0005, 0.006), 0.0, 0.3F);
    return out;
}

Signal death()
{
    // A sinking, detuned groan with a low gong under it: dark rather than shrill.
    Random random(505);
    const auto fall = [](double detune)
    { return [detune](double t) { return detune * 330.0 * std::pow(0.25, std::min(t / 0.7, 1.0)); }; };
    const Curve level = [](double t) { return holdEnvelope(t, 0.015, 0.45, 0.4); };
    Signal groan = tone(1.0, Wave::SAW, fall(1.0), level);
    mixInto(groan, tone(1.0, Wave::SAW, fall(1.012), level), 0.0);
    groan = filtered(
        groan, Type::LOW_PASS, [](double t) { return 2200.0 * std::pow(0.15, std::min(t / 0.8, 1.0)); }, 1.5);
    Signal out = bell(1.6, midiToHz(38.0), 0.6, false);
    mixInto(out, groan, 0.0, 0.5F);
    mixInto(out, noiseBurst(random, 0.4, Type::LOW_PASS, 1500.0, 0.7, 0.002, 0.08), 0.0, 0.4F);
    return withRoom(out, 0.75F, 0.4F, 1.0);
}

// A smooth random level that repeats every `count` bumps over `seconds`.
Curve periodicGrain(Random& random, int count, double seconds, double low)
{
    std::vector<double> heights(static_cast<std::size_t>(count));
    for (auto& height : heights)
        height = random.between(low, 1.0);
    return [heights, seconds](double t)
    {
        const double position = t / seconds * static_cast<double>(heights.size());
        const auto index = static_cast<std::size_t>(std::floor(position));
        const double blend = 0.5 - 0.5 * std::cos(PI * (position - std::floor(position)));
        const double from = heights[index % heights.size()];
        const double to = heights[(index + 1) % heights.size()];
        return from + (to - from) * blend;
    };
}

Signal wallSlide()
{
    // Cloth and fingers scraping down rock: grainy band-passed noise over a low rumble. One
    // second of loop; the grain repeats with it, so nothing jumps at the seam.
    Random random(606);
    constexpr double CYCLE = 1.0;
    const Signal source = shaped(whiteNoise(CYCLE, random), periodicGrain(random, 36, CYCLE, 0.25));
    return steadyLoop(source,
                      [](const Signal& signal)
                      {
                          Signal out = filtered(signal, Type::BAND_PASS, 1100.0, 0.9);
                          mixInto(out, filtered(signal, Type::LOW_PASS, 260.0, 0.8), 0.0, 1.6F);
                          return filtered(out, Type::LOW_PASS, 3500.0, 0.7);
                      });
}

Signal step()
{
    // A soft footfall on packed earth: a short thump, a scuff and a few grains of gravel.
    Random random(707);
    Signal out = tone(0.1, Wave::SINE, drop(60.0, 70.0, 0.012), pluck(0.001, 0.022));
    mixInto(out, noiseBurst(random, 0.08, Type::BAND_PASS, 900.0, 0.8, 0.002, 0.015), 0.0, 0.7F);
    for (int grain = 0; grain < 5; ++grain)
    {
        const double at = random.between(0.005, 0.04);
        mixInto(out, noiseBurst(random, 0.01, Type::BAND_PASS, 3500.0, 3.0, 0.0003, 0.002), at, 0.15F);
    }
    fadeEnds(out, 0.0, 0.01);
    return out;
}

Signal checkpoint()
{
    // The torch catches: a rush of flame, a few crackles, and a warm rising chime.
    Random random(808);
    const Curve flame = [](double t) { return holdEnvelope(t, 0.12, 0.15, 0.6); };
    Signal out = shaped(filtered(
                            whiteNoise(0.9, random), Type::BAND_PASS,
                            [](double t) { return 300.0 * std::pow(5.0, std::min(t / 0.25, 1.0)); }, 0.8),
                        flame);
    for (auto& sample : out)
        sample *= 0.7F;
    mixInto(out, shaped(filtered(whiteNoise(0.9, random), Type::LOW_PASS, 500.0, 0.7), flame), 0.0, 0.5F);
    for (int crackle = 0; crackle < 14; ++crackle)
    {
        const double at = random.between(0.05, 0.8);
        const auto gain = static_cast<float>(random.between(0.1, 0.3));
        mixInto(out, noiseBurst(random, 0.02, Type::HIGH_PASS, 2500.0, 0.7, 0.0003, 0.003), at, gain);
    }
    mixInto(out, bell(1.4, midiToHz(81.0), 0.5, false), 0.06, 0.45F);
    mixInto(out, bell(1.3, midiToHz(86.0), 0.5, false), 0.16, 0.35F);
    return withRoom(out, 0.7F, 0.35F, 0.8);
}

Signal leverPull()
{
    // Ratchet teeth, then the iron arm lands with a clunk.
    Random random(909);
    Signal out;
    for (int tooth = 0; tooth < 4; ++tooth)
        mixInto(out, noiseBurst(random, 0.03, Type::BAND_PASS, 2300.0, 6.0, 0.0003, 0.004), 0.045 * tooth,
                3.6F - 0.5F * static_cast<float>(tooth));
    constexpr double CLUNK = 0.2;
    mixInto(out, tone(0.25, Wave::SINE, drop(80.0, 60.0, 0.02), pluck(0.001, 0.06)), CLUNK, 1.0F);
    mixInto(out, bell(0.4, 520.0, 0.12, false), CLUNK, 0.25F);
    mixInto(out, noiseBurst(random, 0.1, Type::LOW_PASS, 800.0, 0.7, 0.001, 0.02), CLUNK, 0.5F);
    return withRoom(out, 0.5F, 0.25F, 0.4);
}

Signal leverTrail()
{
    // A humming shimmer following the spark along its trail. Every frequency makes whole cycles
    // in the two-second loop, and sparkles that ring past the end continue at its start.
    Random random(1010);
    constexpr double CYCLE = 2.0;
    const Curve tremolo = [](double t) { return 0.7 + 0.3 * std::sin(2.0 * PI * 6.0 * t); };
    Signal hum(frames(CYCLE), 0.0F);
    for (const double frequency : {293.5, 440.0, 587.5})
    {
        mixInto(hum, voice(CYCLE, Wave::SINE, constant(frequency), tremolo), 0.0, 0.3F);
        mixInto(hum, voice(CYCLE, Wave::SINE, constant(frequency + 0.5), tremolo), 0.0, 0.3F);
    }
    for (int sparkle = 0; sparkle < 10; ++sparkle)
    {
        const double at = random.between(0.0, CYCLE);
        const double frequency = std::round(random.between(1200.0, 2400.0) * CYCLE) / CYCLE;
        mixInto(hum, bell(0.3, frequency, 0.06, false), at, 0.12F);
    }
    foldLoop(hum, frames(CYCLE));
    return steadyLoop(hum, [](const Signal& signal)
                      { return withRoom(filtered(signal, Type::LOW_PASS, 4000.0, 0.7), 0.4F, 0.3F, 0.0); });
}

Signal objectBreaks()
{
    // Stone gives way: a dull crack, then chunks tumbling and settling.
    Random random(1111);
    Signal out = tone(0.3, Wave::SINE, drop(60.0, 45.0, 0.04), pluck(0.002, 0.09));
    mixInto(out,
            filtered(noiseBurst(random, 0.12, Type::HIGH_PASS, 700.0, 0.7, 0.001, 0.025), Type::LOW_PASS,
                     5000.0, 0.7),
            0.0, 0.7F);
    for (int chunk = 0; chunk < 22; ++chunk)
    {
        const double at = 0.02 + 0.65 * std::pow(random.between(0.0, 1.0), 1.6);
        const double frequency = random.between(500.0, 2600.0);
        const double decay = random.between(0.008, 0.025);
        const auto gain = static_cast<float>(0.55 * (1.0 - at / 0.8) * random.between(0.5, 1.0));
        mixInto(out, noiseBurst(random, 0.08, Type::BAND_PASS, frequency, 3.5, 0.0005, decay), at, gain);
    }
    return withRoom(out, 0.55F, 0.3F, 0.6);
}

Signal objectActivated()
{
    // Something old wakes: a stone shifts with a low grind and a soft two-note call answers.
    Random random(1212);
    Signal out = shaped(filtered(whiteNoise(0.6, random), Type::LOW_PASS, 350.0, 1.2),
                        [](double t) { return holdEnvelope(t, 0.08, 0.35, 0.2); });
    for (auto& sample : out)
        sample *= 0.8F;
    mixInto(out, tone(0.25, Wave::SINE, drop(50.0, 50.0, 0.03), pluck(0.002, 0.07)), 0.0, 0.7F);
    mixInto(out, bell(0.8, midiToHz(74.0), 0.3, true), 0.05, 0.35F);
    mixInto(out, bell(0.9, midiToHz(81.0), 0.35, true), 0.2, 0.35F);
    return withRoom(out, 0.6F, 0.3F, 0.6);
}
Signal finishJingle()
{
    // The level is done: a quick run up the D major chord in bells, landing on a bright held
    // chord, the minor of the level music turned major.
    Random random(1313);
    Signal out;
    const double run[] = {69.0, 74.0, 78.0, 81.0};
    for (int i = 0; i < 4; ++i)
        mixInto(out, bell(0.8, midiToHz(run[i]), 0.25, true), 0.11 * i, 0.45F);
    constexpr double LANDING = 0.48;
    const Curve level = [](double t) { return holdEnvelope(t, 0.04, 1.1, 0.7); };
    for (const double note : {62.0, 69.0, 74.0, 78.0, 81.0})
    {
        for (const double detune : {0.997, 1.003})
        {
            const double frequency = midiToHz(note) * detune;
            mixInto(out,
                    filtered(tone(1.9, Wave::SAW, constant(frequency), level), Type::LOW_PASS, 2400.0, 0.7),
                    LANDING, 0.07F);
        }
    }
    mixInto(out, bell(1.8, midiToHz(86.0), 0.6, false), LANDING, 0.4F);
    mixInto(out, bell(1.8, midiToHz(90.0), 0.5, false), LANDING + 0.05, 0.25F);
    Signal sparkle = filtered(whiteNoise(1.2, random), Type::HIGH_PASS, 6000.0, 0.7);
    mixInto(out, shaped(sparkle, pluck(0.02, 0.25)), LANDING, 0.12F);
    return withRoom(out, 0.7F, 0.3F, 0.6);
}

Signal deathSting()
{
    // A short falling D minor figure, A F D, the last note sinking a little over a low D: the
    // music's own word on a death, under the body's effect.
    Random random(1414);
    Signal out;
    const double notes[] = {69.0, 65.0, 62.0};
    for (int i = 0; i < 3; ++i)
    {
        const double frequency = midiToHz(notes[i]);
        const bool last = i == 2;
        const Curve pitch = [frequency, last](double t)
        { return last ? frequency * std::pow(0.94, std::min(1.0, t / 0.5)) : frequency; };
        const Curve level = [last](double t)
        { return holdEnvelope(t, 0.01, last ? 0.35 : 0.09, last ? 0.3 : 0.06); };
        Signal note = filtered(tone(0.7, Wave::SAW, pitch, level), Type::LOW_PASS, 1600.0, 0.8);
        mixInto(note, bell(0.7, frequency, 0.2, true), 0.0, 0.5F);
        mixInto(out, note, 0.12 * i, 0.35F);
    }
    mixInto(out, tone(0.8, Wave::SINE, constant(midiToHz(38.0)), pluck(0.01, 0.25)), 0.24, 0.6F);
    mixInto(out, noiseBurst(random, 0.2, Type::LOW_PASS, 700.0, 0.7, 0.002, 0.05), 0.24, 0.2F);
    return withRoom(out, 0.6F, 0.3F, 0.3);
}
} // namespace

const std::vector<Effect>& gameEffects()
{
    static const std::vector<Effect> effects = {
        {"spawn.wav", spawn, -15.0, false},
        {"jump.wav", jump, -16.0, false},
        {"bounce_jump.wav", bounceJump, -14.0, false},
        {"wall_hit.wav", wallHit, -15.0, false},
        {"death.wav", death, -14.0, false},
        {"wall_slide.wav", wallSlide, -15.0, true},
        // Steps come four times a second while running: a little under the rest.
        {"step.wav", step, -19.0, false},
        {"checkpoint.wav", checkpoint, -15.0, false},
        {"lever_pull.wav", leverPull, -16.0, false},
        {"lever_trail.wav", leverTrail, -18.0, true},
        {"break.wav", objectBreaks, -14.0, false},
        {"activate.wav", objectActivated, -15.0, false},
        // Music rather than effects, but short and one-shot: they sit with the effects.
        {"finish.wav", finishJingle, -15.0, false},
        {"death_sting.wav", deathSting, -17.0, false},
    };
    return effects;
}
} // namespace soundgen
