// Compares two screenshots pixel by pixel: a pixel matches when no channel differs by more than
// 2, which absorbs rounding differences between graphics back ends.
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
constexpr int CHANNEL_TOLERANCE = 2;
// The default lets 1 pixel in 1000 differ: 480 of the 480000 pixels in an 800×600 shot.
constexpr double DEFAULT_MIN_SHARE = 0.999;

struct Picture
{
    // The deleter is stbi_image_free, so stb's allocation is released by stb, and resetting a
    // Picture frees its previous image.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    int width = 0;
    int height = 0;
};

bool load(const char* path, Picture& picture)
{
    int channels = 0;
    // Asking for 4 channels makes every image RGBA in memory whatever the file stores. `channels`
    // receives the file's own count.
    picture.pixels.reset(stbi_load(path, &picture.width, &picture.height, &channels, 4));
    if (!picture.pixels)
        std::fprintf(stderr, "Failed to read %s: %s\n", path, stbi_failure_reason());
    return picture.pixels != nullptr;
}

// Both pointers address one RGBA pixel. A single channel off by 3 rejects the whole pixel.
bool matches(const unsigned char* a, const unsigned char* b)
{
    for (int channel = 0; channel < 4; ++channel)
        if (std::abs(static_cast<int>(a[channel]) - static_cast<int>(b[channel])) > CHANNEL_TOLERANCE)
            return false;
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: imagecompare A.png B.png [MIN_SHARE]\n");
        return 2;
    }
    // Text that atof cannot read yields 0.0, a threshold every comparison meets.
    const double minShare = argc > 3 ? std::atof(argv[3]) : DEFAULT_MIN_SHARE;
    Picture first;
    Picture second;
    // Read failures exit with 2, like wrong usage, keeping 1 for pictures that differ.
    if (!load(argv[1], first) || !load(argv[2], second))
        return 2;
    if (first.width != second.width || first.height != second.height)
    {
        std::fprintf(stderr, "Sizes differ: %dx%d and %dx%d\n", first.width, first.height, second.width,
                     second.height);
        return 1;
    }
    // The pixel count is computed in long, not int.
    const long total = static_cast<long>(first.width) * first.height;
    long matching = 0;
    for (long i = 0; i < total; ++i)
        if (matches(first.pixels.get() + i * 4, second.pixels.get() + i * 4))
            ++matching;
    // Two zero-sized pictures count as a full match.
    const double share = total > 0 ? static_cast<double>(matching) / static_cast<double>(total) : 1.0;
    std::printf("%.4f %% of %ld pixels within %d per channel\n", share * 100.0, total, CHANNEL_TOLERANCE);
    // With 480000 pixels and 479500 matching, the share is about 0.99896, below 0.999, so the exit
    // status is 1.
    return share >= minShare ? 0 : 1;
}
