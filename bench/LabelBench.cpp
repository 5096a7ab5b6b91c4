// Label layout of a 200-character string: the glyph quads alone, and the whole text change
// (layout, mesh buffer and bounding box).
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/BMFont.h"
#include "tessel/gui/Label.h"
#include "tessel/platform/Settings.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"

#include <benchmark/benchmark.h>
#include <stb/stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A font of the printable ASCII glyphs with a kerning pair for every capital followed by a vowel.
class FontResources
{
public:
    // Builds a folder in the system temp directory holding a white 256 by 256 PNG and a text
    // BMFont description. It then starts the engine with the empty renderer and that folder as a
    // resource path.
    FontResources()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            folder = pattern;
        const std::vector<uint8_t> pixels(256 * 256 * 4, 255);
        stbi_write_png((folder + "/font.png").c_str(), 256, 256, 4, pixels.data(), 256 * 4);
        std::ofstream font(folder + "/bench.fnt");
        font
            << "info face=\"Bench\" size=20\r\ncommon lineHeight=24 base=20 scaleW=256 scaleH=256 pages=1\r\n"
               "page id=0 file=\"font.png\"\r\nchars count=95\r\n";
        // Glyphs 32 to 126, 16 per row: id 65 sits at x 16, y 96.
        for (int id = 32; id < 127; ++id)
            font << "char id=" << id << " x=" << (id % 16) * 16 << " y=" << (id / 16) * 24
                 << " width=14 height=20 xoffset=1 yoffset=2 xadvance=15 page=0 chnl=15\r\n";
        // 26 capitals times 5 vowels gives 130 kerning pairs, each tightening the spacing by one
        // unit.
        for (char first = 'A'; first <= 'Z'; ++first)
            for (char second : std::string("aeiou"))
                font << "kerning first=" << int(first) << " second=" << int(second) << " amount=-1\r\n";
        font.close();

        tessel::setArgs({"bench", "--renderer", "empty"});
        tessel::Settings settings;
        settings.size = tessel::Size2(800.0F, 600.0F);
        auto& engine = tessel::theEngine();
        engine.init(settings);
        engine.getFileSystem()->addResourcePath(folder);
        // Sets the texture program to a shader loaded from empty sources with the VertexPCT
        // attributes.
        engine.getCache()->setShader(tessel::video::PROGRAM_TEXTURE,
                                     engine.getRenderer()->loadShaderFromMemory(
                                         nullptr, 0, nullptr, 0, tessel::video::VertexPCT::ATTRIBUTES));
    }

    // Deletes the folder and its files when the static instance is destroyed at program exit.
    ~FontResources() { std::filesystem::remove_all(folder); }

    std::string folder;
};

FontResources& resources()
{
    // One instance, built on the first call and shared by both benchmarks, so the engine starts
    // only once.
    static FontResources instance;
    return instance;
}

// Repeats the sentence until there are at least 200 characters, then cuts the text to exactly 200.
std::string text200()
{
    const std::string sentence = "Grimvale: Level 3 - Time 01:23.45, Deaths 2. Press Space to jump! ";
    std::string text;
    while (text.size() < 200)
        text += sentence;
    return text.substr(0, 200);
}

void BM_FontLayout_200Characters(benchmark::State& state)
{
    resources();
    tessel::gui::BMFont font;
    font.parseFont("bench.fnt");
    const std::string text = text200();
    std::vector<uint16_t> indices;
    std::vector<tessel::video::VertexPCT> vertices;
    for (auto _ : state)
    {
        // Lays out the same text on each iteration into reused buffers; DoNotOptimize keeps the
        // result from being discarded.
        font.getVertices(text, tessel::Color::WHITE, tessel::Vector2(0.5F, 0.5F), indices, vertices);
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_LabelSetText_200Characters(benchmark::State& state)
{
    resources();
    auto label = tessel::gui::Label::create("bench.fnt", "", tessel::Vector2(0.5F, 0.5F));
    // The two texts differ only in their first character, so each alternating setText sees a real
    // change.
    const std::string texts[2] = {text200(), "X" + text200().substr(1)};
    std::size_t turn = 0;
    for (auto _ : state)
        label->setText(texts[turn++ & 1]);
    // Counts 200 characters processed for each setText.
    state.SetItemsProcessed(state.iterations() * 200);
}
} // namespace

BENCHMARK(BM_FontLayout_200Characters)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelSetText_200Characters)->Unit(benchmark::kMicrosecond);
