#include "level/FileNameOrder.h"

#include <cctype>
#include <cstddef>

namespace Grimvale
{
namespace
{
// Where a piece of a name sorts: separators, then numbers, then every other character.
enum Rank
{
    UNDERSCORE,
    HYPHEN,
    DOT,
    NUMBER,
    CHARACTER
};

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

Rank rankOf(char c)
{
    switch (c)
    {
    case '_':
        return UNDERSCORE;
    case '-':
        return HYPHEN;
    case '.':
        return DOT;
    default:
        return isDigit(c) ? NUMBER : CHARACTER;
    }
}

// The digits of the number starting at `at`, without its leading zeros: [first, end).
struct Digits
{
    std::size_t first;
    std::size_t end;
};

Digits digitsAt(const std::string& name, std::size_t at)
{
    std::size_t end = at;
    while (end < name.size() && isDigit(name[end]))
        ++end;
    std::size_t first = at;
    while (first + 1 < end && name[first] == '0')
        ++first;
    return {first, end};
}

// Negative, zero or positive as the number at `left` is smaller than, equal to or greater than the
// one at `right`.
int compareNumbers(const std::string& leftName, const Digits& left, const std::string& rightName,
                   const Digits& right)
{
    const std::size_t leftLength = left.end - left.first;
    const std::size_t rightLength = right.end - right.first;
    if (leftLength != rightLength)
        return leftLength < rightLength ? -1 : 1;
    return leftName.compare(left.first, leftLength, rightName, right.first, rightLength);
}
} // namespace

bool FileNameOrder::operator()(const std::string& left, const std::string& right) const
{
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size())
    {
        const Rank leftRank = rankOf(left[l]);
        const Rank rightRank = rankOf(right[r]);
        if (leftRank != rightRank)
            return leftRank < rightRank;
        if (leftRank == NUMBER)
        {
            const Digits leftDigits = digitsAt(left, l);
            const Digits rightDigits = digitsAt(right, r);
            const int order = compareNumbers(left, leftDigits, right, rightDigits);
            if (order != 0)
                return order < 0;
            l = leftDigits.end;
            r = rightDigits.end;
            continue;
        }
        const int leftLower = std::tolower(static_cast<unsigned char>(left[l]));
        const int rightLower = std::tolower(static_cast<unsigned char>(right[r]));
        if (leftLower != rightLower)
            return leftLower < rightLower;
        ++l;
        ++r;
    }
    if ((l < left.size()) != (r < right.size()))
        return r < right.size();
    // Names that read the same ("Rock1" and "rock01") still need an order of their own.
    return left < right;
}
} // namespace Grimvale
