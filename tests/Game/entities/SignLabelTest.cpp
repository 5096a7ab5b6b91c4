// Every text written on a sign in the shipped levels must sit inside the sign's board with room to
// spare: measured with the game font's real glyphs against the board as the sign picture paints it.
#include "EntityFixture.h"

#include "entities/Level.h"
#include "entities/Object.h"
#include "support/TestPaths.h"
#include "tessel/core/FileSystem.h"
#include "tessel/gui/Label.h"
#include "tessel/math/AABB2.h"

#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace entities_test;

namespace
{
constexpr int LEVEL_COUNT = 7;
// The least room, in level units, between a label's glyphs and the edges of its board: the board's
// dark rim (one picture pixel, 4 units) and three more of bare wood.
constexpr float MIN_MARGIN = 16.0F;
const char* const SIGN_PICTURE = "signpost.png";

std::string resource(const std::string& name)
{
    return testing_support::resourcesFolder() + tessel::DIRECTORY_SEPARATOR + name;
}

// The board of the sign picture around the picture's centre (y up), at the sign's scale 1: the
// rows above the posts, and below them as long as a row is still mostly board.
tessel::AABB2 measureBoard()
{
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(resource(SIGN_PICTURE).c_str(), &width, &height, &channels, 4);
    tessel::AABB2 board;
    if (!pixels)
        return board;
    for (int y = 0; y < height; ++y)
    {
        int left = width;
        int right = -1;
        for (int x = 0; x < width; ++x)
            if (pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3] > 128)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        const bool mostlyBoard = right - left + 1 > width / 2;
        if (!mostlyBoard)
        {
            if (!board.isEmpty())
                break; // below the board: only the posts
            continue;
        }
        // Picture rows run down from the top; the level's y runs up from the centre.
        const float top = static_cast<float>(height) / 2.0F - static_cast<float>(y);
        board.insertPoint(tessel::Vector2(static_cast<float>(left) - static_cast<float>(width) / 2.0F, top));
        board.insertPoint(
            tessel::Vector2(static_cast<float>(right + 1) - static_cast<float>(width) / 2.0F, top - 1.0F));
    }
    stbi_image_free(pixels);
    return board;
}

class SignLabelTest : public EntityFixture, public testing::WithParamInterface<int>
{
};
} // namespace

TEST_P(SignLabelTest, EveryLabelFitsItsBoardWithAMargin)
{
    const tessel::AABB2 board = measureBoard();
    ASSERT_FALSE(board.isEmpty()) << "no board in " << SIGN_PICTURE;
    char name[32];
    std::snprintf(name, sizeof(name), "%03d.lvl", GetParam());
    ASSERT_TRUE(world->loadLevel(resource(name)));
    for (const auto& entity : world->level->getEntities())
    {
        const auto sign = std::dynamic_pointer_cast<Grimvale::Object>(entity);
        if (!sign || sign->getLabelLines().empty())
            continue;
        ASSERT_EQ(SIGN_PICTURE, sign->getDefinition()->texture) << "a label on another picture than a sign";
        const tessel::Vector2 signScale = sign->Node::getScale();
        const tessel::AABB2 room(
            tessel::Vector2(board.min.x * std::fabs(signScale.x), board.min.y * std::fabs(signScale.y)),
            tessel::Vector2(board.max.x * std::fabs(signScale.x), board.max.y * std::fabs(signScale.y)));
        float margin = 1000.0F;
        for (const auto& line : sign->getLabelLines())
        {
            // Where the glyphs land around the sign's centre: the line's place and size with the
            // sign's own scale applied.
            const tessel::AABB2& glyphs = line->getBoundingBox();
            ASSERT_FALSE(glyphs.isEmpty()) << "the game font lacks glyphs of \"" << line->getText() << "\"";
            const float size = line->getScale().y * signScale.y;
            const float rise = line->getPosition().y * signScale.y;
            margin = std::min({margin, glyphs.min.x * size - room.min.x, room.max.x - glyphs.max.x * size,
                               rise + glyphs.min.y * size - room.min.y,
                               room.max.y - (rise + glyphs.max.y * size)});
        }
        std::string text = sign->getLabel();
        std::replace(text.begin(), text.end(), '\n', '/');
        std::printf("%s, \"%s\": size %.3f, least margin %.1f\n", name, text.c_str(),
                    static_cast<double>(sign->getLabelScale()), static_cast<double>(margin));
        EXPECT_GE(margin, MIN_MARGIN) << "\"" << sign->getLabel() << "\" in " << name;
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SignLabelTest, testing::Range(1, LEVEL_COUNT + 1),
                         [](const testing::TestParamInfo<int>& info)
                         { return "level_" + std::to_string(info.param); });
