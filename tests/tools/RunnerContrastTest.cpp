// Each runner must stand out against every place it runs through: its cloak's colour is measured
// against the main colours of the backdrop pictures each shipped level shows (skies, far hills,
// walls, banners), as a distance in CIELAB, where equal distances look about equally different.
#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/istreamwrapper.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{
constexpr int LEVEL_COUNT = 7;
// The least CIELAB distance between a runner's cloak and a main colour of a backdrop: below about
// 25 the two read as one shape at the game's size.
constexpr double MIN_DISTANCE = 25.0;
// A colour is a main colour of a picture when at least this share of its opaque pixels has it.
constexpr double MAIN_SHARE = 0.03;
// Pixels darker than this lightness are outlines and shadows, not a colour of the picture.
constexpr double OUTLINE_LIGHTNESS = 20.0;

struct Lab
{
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
};

double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double labCurve(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

Lab toLab(double red, double green, double blue)
{
    const double r = linear(red);
    const double g = linear(green);
    const double b = linear(blue);
    // sRGB to XYZ under D65, each divided by the white point.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double distance(const Lab& first, const Lab& second)
{
    return std::sqrt((first.l - second.l) * (first.l - second.l) +
                     (first.a - second.a) * (first.a - second.a) +
                     (first.b - second.b) * (first.b - second.b));
}

std::string resource(const std::string& name)
{
    return testing_support::resourcesFolder() + tessel::DIRECTORY_SEPARATOR + name;
}

// The colours that cover at least MAIN_SHARE of a picture's opaque pixels (of a figure, its
// outlines and deepest shadows left out), each the mean of the pixels of one bin (16 steps a
// channel), largest share first.
std::vector<Lab> readMainColours(const std::string& picture, bool figure)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(resource(picture).c_str(), &width, &height, &channels, 4);
    if (!pixels)
        return {};
    struct Bin
    {
        double red = 0.0;
        double green = 0.0;
        double blue = 0.0;
        int count = 0;
    };
    std::map<int, Bin> bins;
    int counted = 0;
    for (int i = 0; i < width * height; ++i)
    {
        const unsigned char* p = pixels + static_cast<std::size_t>(i) * 4;
        if (p[3] < 200 || (figure && toLab(p[0], p[1], p[2]).l < OUTLINE_LIGHTNESS))
            continue;
        Bin& bin = bins[(p[0] / 16) * 256 + (p[1] / 16) * 16 + p[2] / 16];
        bin.red += p[0];
        bin.green += p[1];
        bin.blue += p[2];
        ++bin.count;
        ++counted;
    }
    stbi_image_free(pixels);
    std::vector<std::pair<int, Lab>> found;
    for (const auto& [key, bin] : bins)
        if (counted > 0 && bin.count >= MAIN_SHARE * counted)
            found.push_back(
                {bin.count, toLab(bin.red / bin.count, bin.green / bin.count, bin.blue / bin.count)});
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<Lab> colours;
    for (const auto& entry : found)
        colours.push_back(entry.second);
    return colours;
}

// Pictures shared by several levels are read once.
const std::vector<Lab>& backdropColours(const std::string& picture)
{
    static std::map<std::string, std::vector<Lab>> read;
    const auto found = read.find(picture);
    if (found != read.end())
        return found->second;
    return read[picture] = readMainColours(picture, false);
}

bool parse(const std::string& name, rapidjson::Document& document)
{
    std::ifstream in(resource(name));
    rapidjson::IStreamWrapper stream(in);
    document.ParseStream(stream);
    return !document.HasParseError() && document.IsObject();
}

// The pictures behind the runners in a level: scenery without a body or a kind of its own whose
// picture is a backdrop ("bg-...") or hangs on one (the castle's banners).
std::set<std::string> backdropPictures(int level)
{
    rapidjson::Document definitions;
    rapidjson::Document file;
    char name[32];
    std::snprintf(name, sizeof(name), "%03d.lvl", level);
    if (!parse("definitions.json", definitions) || !parse(name, file))
        return {};
    std::map<int, std::string> backdrops;
    for (const auto& definition : definitions["objects"].GetArray())
    {
        const std::string texture = definition["texture"].GetString();
        const bool plain = !definition.HasMember("collision") && !definition.HasMember("type");
        if (plain && (texture.rfind("bg-", 0) == 0 || texture.find("banner") != std::string::npos))
            backdrops[definition["id"].GetInt()] = texture;
    }
    std::set<std::string> pictures;
    for (const auto& object : file["objects"].GetArray())
    {
        const auto found = backdrops.find(object["objectDefinitionId"].GetInt());
        if (found != backdrops.end())
            pictures.insert(found->second);
    }
    return pictures;
}

struct RunnerCase
{
    const char* name;
    const char* picture;
};

void PrintTo(const RunnerCase& runner, std::ostream* out)
{
    *out << runner.name << " (" << runner.picture << ")";
}

class RunnerContrastTest : public testing::TestWithParam<RunnerCase>
{
};
} // namespace

TEST_P(RunnerContrastTest, CloakStandsOutInEveryPlace)
{
    const std::vector<Lab> cloak = readMainColours(GetParam().picture, true);
    ASSERT_FALSE(cloak.empty()) << "no colours in " << GetParam().picture;
    for (int level = 1; level <= LEVEL_COUNT; ++level)
    {
        const std::set<std::string> pictures = backdropPictures(level);
        EXPECT_FALSE(pictures.empty()) << "level " << level << " shows no backdrop";
        double least = 1000.0;
        std::string closest;
        for (const std::string& picture : pictures)
            for (const Lab& colour : backdropColours(picture))
                if (distance(cloak.front(), colour) < least)
                {
                    least = distance(cloak.front(), colour);
                    closest = picture;
                }
        std::printf("%s runner, level %d: least distance %.1f (%s)\n", GetParam().name, level, least,
                    closest.c_str());
        EXPECT_GE(least, MIN_DISTANCE)
            << GetParam().name << " runner against " << closest << " in level " << level;
    }
}

INSTANTIATE_TEST_SUITE_P(Runners, RunnerContrastTest,
                         testing::Values(RunnerCase{"red", "stand.png"},
                                         RunnerCase{"green", "stand_green.png"}),
                         [](const testing::TestParamInfo<RunnerCase>& info)
                         { return std::string(info.param.name); });
