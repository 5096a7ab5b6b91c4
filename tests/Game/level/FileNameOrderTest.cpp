/*
 * Checks that FileNameOrder ranks each table row's first name strictly before its second: true one
 * way, false the other, and false against itself. The rows pin these rules. Digit runs compare by
 * value, ignoring leading zeros, with the rest of the name deciding ties. Underscore ranks before
 * hyphen, hyphen before dot, dot before digits, and digits before letters. Letters ignore case, a
 * name sorts before a longer one it begins, and names that read the same still get a fixed order.
 */
#include "level/FileNameOrder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct OrderCase
{
    const char* name;
    const char* first;
    const char* second;
};

class FileNameOrderTest : public testing::TestWithParam<OrderCase>
{
};

TEST_P(FileNameOrderTest, TheFirstNameComesFirst)
{
    const Grimvale::FileNameOrder order;
    const OrderCase& c = GetParam();
    EXPECT_TRUE(order(c.first, c.second)) << c.first << " before " << c.second;
    EXPECT_FALSE(order(c.second, c.first)) << c.second << " not before " << c.first;
    // No name may come before itself, as a strict ordering requires.
    EXPECT_FALSE(order(c.first, c.first));
}

// Each row's name becomes its test name, so names must be unique and usable as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, FileNameOrderTest,
    testing::Values(OrderCase{"NumbersByValue", "rock9.png", "rock10.png"},
                    OrderCase{"LeadingZerosDoNotCount", "rock3x3.png", "rock04.png"},
                    OrderCase{"AfterTheSameNumberTheRestDecides", "rock03.png", "rock3x3.png"},
                    OrderCase{"UnderscoreBeforeHyphen", "lever_sparkles.png", "lever-anim.png"},
                    OrderCase{"HyphenBeforeDot", "lever-anim.png", "lever.png"},
                    OrderCase{"DotBeforeNumbers", "rock.png", "rock01.png"},
                    OrderCase{"DotBeforeLetters", "eye.png", "eyes01.png"},
                    OrderCase{"NumbersBeforeLetters", "portal1.png", "portala.png"},
                    OrderCase{"LettersWithoutCase", "apple.png", "Bat.png"},
                    OrderCase{"ANameBeforeTheLongerItBegins", "bat", "bat.png"},
                    OrderCase{"NamesThatReadTheSameStillOrder", "rock01.png", "rock1.png"},
                    OrderCase{"CapitalsFirstWhenTheyReadTheSame", "Rock.png", "rock.png"}),
    [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });
} // namespace
