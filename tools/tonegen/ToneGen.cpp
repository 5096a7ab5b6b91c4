// tonegen OUTDIR: writes one short, recognisable synthetic sound per game event, the same bytes
// on every run. Effects are 16-bit mono WAV; the music is an Ogg Vorbis loop.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Every length in seconds becomes a frame count through frames(), at 48000 frames per second.
constexpr int SAMPLE_RATE = 48000;
constexpr double PI = 3.14159265358979323846;

using Samples = std::vector<float>;

// Deterministic noise, so the files never change between builds.
class Noise
{
public:
    float next()
    {
        // A linear congruential step whose wraparound of uint32_t gives the modulo 2^32; the fixed
        // seed makes each new Noise yield the same sequence.
        state = state * 1664525U + 1013904223U;
        // The top 24 bits over 2^24 give a value in [0, 1), which is then mapped to [-1, 1).
        return static_cast<float>(state >> 8) / static_cast<float>(1U << 24) * 2.0F - 1.0F;
    }

private:
    uint32_t state = 12345;
};

int frames(double seconds)
{
    // Truncates toward zero: 0.15 s gives 7200 frames.
    return static_cast<int>(seconds * SAMPLE_RATE);
}

// A sine gliding from `from` to `to` Hz under an attack/decay envelope.
Samples sweep(double seconds, double from, double to, float level)
{
    Samples out(static_cast<std::size_t>(frames(seconds)));
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        // Phase is accumulated rather than computed from t, so the changing frequency never makes
        // the wave jump; the frequency moves linearly from `from` to `to`.
        phase += 2.0 * PI * (from + (to - from) * t) / SAMPLE_RATE;
        // Rises over the first 1/40 of the sound, then falls linearly to zero at the end; for the
        // 0.3 s spawn tone the rise lasts 360 frames.
        const double envelope = std::min(1.0, t * 40.0) * (1.0 - t);
        out[i] = level * static_cast<float>(std::sin(phase) * envelope);
    }
    return out;
}

Samples noiseBurst(double seconds, float level, float smoothing)
{
    Noise noise;
    Samples out(static_cast<std::size_t>(frames(seconds)));
    float filtered = 0.0F;
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(out.size());
        // A one-pole low-pass: a smaller smoothing gives duller noise, as with 0.2 for break
        // against 0.5 for step.
        filtered += (noise.next() - filtered) * smoothing;
        // A quadratic fade, reaching zero at the end.
        out[i] = level * filtered * (1.0F - t) * (1.0F - t);
    }
    return out;
}

Samples concat(Samples a, const Samples& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Samples mixed(Samples a, const Samples& b)
{
    // Adds only over the shorter length and keeps a's length, so samples of b beyond a are
    // dropped.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b[i];
    return a;
}

// Low rumbling noise: loops without a seam because noise has no phase to break.
Samples slideLoop()
{
    Noise noise;
    Samples out(static_cast<std::size_t>(frames(0.5)));
    float filtered = 0.0F;
    for (auto& sample : out)
    {
        // No envelope here, so the loop keeps its full level when it repeats.
        filtered += (noise.next() - filtered) * 0.08F;
        sample = 0.6F * filtered;
    }
    return out;
}

// 660 Hz with an 8 Hz shimmer, whole periods of both in half a second, so the loop is seamless.
Samples trailLoop()
{
    Samples out(static_cast<std::size_t>(frames(0.5)));
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        // Here t is in seconds, not a fraction of the length: half a second holds 330 cycles of
        // 660 Hz and 4 of 8 Hz.
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        out[i] = static_cast<float>(0.3 * std::sin(2.0 * PI * 660.0 * t) *
                                    (0.6 + 0.4 * std::sin(2.0 * PI * 8.0 * t)));
    }
    return out;
}

// Four bars of a slow minor arpeggio; every note dies away before the next, so the loop joins cleanly.
Samples musicLoop()
{
    // Eight notes played twice make 16 notes of 0.5 s, an 8 second loop; each note is mixed with
    // the octave below at a lower level, peaking at 0.55 at most.
    const double notes[] = {220.0, 261.63, 329.63, 261.63, 196.0, 246.94, 293.66, 246.94};
    Samples out;
    for (int bar = 0; bar < 2; ++bar)
    {
        for (const double note : notes)
            out = concat(out, mixed(sweep(0.5, note, note, 0.35F), sweep(0.5, note / 2.0, note / 2.0, 0.2F)));
    }
    return out;
}

void writeU32(std::FILE* file, uint32_t value)
{
    // Little-endian byte order, as RIFF files use.
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    std::fwrite(bytes, 1, 4, file);
}

void writeU16(std::FILE* file, uint16_t value)
{
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    std::fwrite(bytes, 1, 2, file);
}

bool writeWav(const std::string& path, const Samples& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Two bytes per 16-bit mono sample.
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, file);
    // The RIFF size counts everything after its own field: 4 for WAVE, 8 for the fmt chunk header,
    // 16 of format, 8 for the data chunk header, then the samples.
    writeU32(file, 36 + dataSize);
    std::fwrite("WAVEfmt ", 1, 8, file);
    writeU32(file, 16);
    // Format 1 is PCM, with one channel; the byte rate and block align of rate times 2 and 2
    // follow from mono 16-bit samples.
    writeU16(file, 1);
    writeU16(file, 1);
    writeU32(file, SAMPLE_RATE);
    writeU32(file, SAMPLE_RATE * 2);
    writeU16(file, 2);
    writeU16(file, 16);
    std::fwrite("data", 1, 4, file);
    writeU32(file, dataSize);
    for (const float sample : samples)
    {
        // Clamping before scaling makes samples outside [-1, 1] saturate instead of wrapping; the
        // int16_t to uint16_t cast keeps the two's complement bits for writeU16.
        const float clamped = std::fmax(-1.0F, std::fmin(1.0F, sample));
        writeU16(file, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0F))));
    }
    return std::fclose(file) == 0;
}

void writePages(std::FILE* file, ogg_stream_state& stream, bool flush)
{
    ogg_page page;
    // A flush forces out a partial page, while pageout emits only full pages, so flushing after
    // the headers starts the audio on a page of its own.
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
    {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file);
    }
}

bool writeOgg(const std::string& path, const Samples& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    vorbis_info info;
    vorbis_info_init(&info);
    // Mono variable bit rate at quality 0.4; on failure the file is closed and left behind.
    if (vorbis_encode_init_vbr(&info, 1, SAMPLE_RATE, 0.4F) != 0)
    {
        std::fclose(file);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x6b0a); // a fixed serial keeps the file identical between runs

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    writePages(file, stream, true);

    constexpr std::size_t CHUNK = 4096;
    for (std::size_t offset = 0; offset <= samples.size(); offset += CHUNK)
    {
        const std::size_t count = std::min(CHUNK, samples.size() - offset);
        if (count > 0)
        {
            // Only channel 0 is filled, as the stream is mono.
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            std::copy(samples.begin() + static_cast<std::ptrdiff_t>(offset),
                      samples.begin() + static_cast<std::ptrdiff_t>(offset + count), buffer[0]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count)); // 0 marks the end of the stream
        // Each finished block is analysed and its packets go into the stream, with full pages
        // written as soon as they form.
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                writePages(file, stream, false);
            }
        }
        if (count == 0)
            break;
    }
    // Writes out whatever remains in a partial page.
    writePages(file, stream, true);

    // Clears in the reverse order of initialisation.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return std::fclose(file) == 0;
}

struct Tone
{
    const char* file;
    std::function<Samples()> make;
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: tonegen OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    const Tone tones[] = {
        {"spawn.wav", [] { return sweep(0.3, 300.0, 900.0, 0.6F); }},
        {"jump.wav", [] { return sweep(0.15, 400.0, 800.0, 0.5F); }},
        {"bounce_jump.wav", [] { return sweep(0.25, 300.0, 1200.0, 0.6F); }},
        {"wall_hit.wav", [] { return mixed(noiseBurst(0.08, 0.6F, 0.3F), sweep(0.08, 150.0, 120.0, 0.5F)); }},
        {"death.wav", [] { return sweep(0.5, 600.0, 100.0, 0.7F); }},
        {"wall_slide.wav", slideLoop},
        {"step.wav", [] { return noiseBurst(0.04, 0.4F, 0.5F); }},
        {"checkpoint.wav",
         [] { return concat(sweep(0.15, 880.0, 880.0, 0.5F), sweep(0.25, 1320.0, 1320.0, 0.5F)); }},
        {"lever_pull.wav", [] { return sweep(0.15, 200.0, 180.0, 0.6F); }},
        {"lever_trail.wav", trailLoop},
        {"break.wav", [] { return noiseBurst(0.3, 0.8F, 0.2F); }},
        {"activate.wav",
         [] { return concat(sweep(0.12, 520.0, 520.0, 0.5F), sweep(0.18, 780.0, 780.0, 0.5F)); }},
        {"music.ogg", musicLoop},
    };
    for (const auto& tone : tones)
    {
        const std::string path = folder + "/" + tone.file;
        const Samples samples = tone.make();
        // A name ending in .ogg selects Vorbis; any other name is written as WAV.
        const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
        if (!(ogg ? writeOgg(path, samples) : writeWav(path, samples)))
        {
            std::fprintf(stderr, "tonegen: cannot write %s\n", path.c_str());
            // Stops at the first failure with status 1, leaving files already written in place;
            // wrong usage gives 2.
            return 1;
        }
    }
    return 0;
}
