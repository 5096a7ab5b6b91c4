// soundgen OUTDIR: synthesizes every sound effect of the game (16-bit mono WAV) and its music
// (stereo Ogg Vorbis) into OUTDIR, the same bytes on every run.
#include "Effects.h"
#include "Music.h"
#include "SoundFiles.h"
#include "Theme.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace
{
constexpr double MUSIC_LOUDNESS_DB = -20.0; // loudest three seconds; the bank plays it further down
constexpr double MUSIC_WINDOW_SECONDS = 3.0;
constexpr float MUSIC_QUALITY = 0.4F;

bool writeEffect(const std::string& folder, const soundgen::Effect& effect)
{
    soundgen::Signal samples = effect.make();
    if (!effect.loops)
        soundgen::fadeEnds(samples, 0.0, 0.02); // the room's last whisper ends on zero
    soundgen::normalise(samples, effect.loudnessDb);
    return soundgen::writeWav(folder + "/" + effect.file, samples);
}

bool writeMusic(const std::string& path, soundgen::Stereo music)
{
    soundgen::Signal both = music.left;
    both.insert(both.end(), music.right.begin(), music.right.end());
    const double before = soundgen::loudestWindowDb(both, MUSIC_WINDOW_SECONDS);
    const double byPeak = 0.89 / soundgen::peakOf(both);
    const auto gain =
        static_cast<float>(std::min(std::pow(10.0, (MUSIC_LOUDNESS_DB - before) / 20.0), byPeak));
    for (auto* side : {&music.left, &music.right})
        for (auto& sample : *side)
            sample *= gain;
    return soundgen::writeOgg(path, music, MUSIC_QUALITY);
}

struct Piece
{
    std::string file;
    std::function<soundgen::Stereo()> compose;
};

std::vector<Piece> musicPieces()
{
    std::vector<Piece> pieces = {{"music.ogg", [] { return soundgen::Music().compose(); }}};
    for (const auto& theme : {soundgen::Theme::menu(), soundgen::Theme::caves(), soundgen::Theme::finale(),
                              soundgen::Theme::peaks()})
        pieces.push_back({theme.file, [theme] { return theme.compose(); }});
    return pieces;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: soundgen OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
#ifdef __GLIBC__
    // Minutes of music come and go in blocks of many megabytes. Kept in the heap rather than handed
    // back to the system after every filter, they are not faulted in page by page again and again:
    // that cost as much as the reverb.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
    const auto started = std::chrono::steady_clock::now();
    // Each piece of music on a thread of its own while the effects are made here: they share
    // nothing and draw from their own seeds, so the bytes never depend on which finishes first.
    const std::vector<Piece> pieces = musicPieces();
    std::vector<char> written(pieces.size(), 0);
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        workers.emplace_back(
            [&folder, &pieces, &written, i]
            { written[i] = writeMusic(folder + "/" + pieces[i].file, pieces[i].compose()); });
    bool ok = true;
    for (const auto& effect : soundgen::gameEffects())
    {
        if (!writeEffect(folder, effect))
        {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", folder.c_str(), effect.file.c_str());
            ok = false;
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        workers[i].join();
        if (!written[i])
        {
            std::fprintf(stderr, "soundgen: cannot write %s/%s\n", folder.c_str(), pieces[i].file.c_str());
            ok = false;
        }
    }
    if (!ok)
        return 1;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
    std::printf("soundgen: %zu effects and %zu pieces of music in %.1f s\n", soundgen::gameEffects().size(),
                pieces.size(), took.count());
    return 0;
}
