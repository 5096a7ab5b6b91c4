/*
 * Keeps an address being typed, limited to ALPHABET and MAX_LENGTH, with a cursor from 0 to the
 * text's length. Every way text enters, setText and the constructor included, goes through type,
 * and turn writes only ALPHABET characters, so no character outside the alphabet is stored; turn
 * and withCursor rely on that.
 */
#include "menus/AddressField.h"

#include <cstring>

namespace Grimvale
{
const char* const AddressField::ALPHABET = "0123456789.:abcdefghijklmnopqrstuvwxyz-";

namespace
{
std::optional<std::size_t> placeOf(char character)
{
    // strchr finds the string's own terminator when asked for '\0', so it must be refused first.
    if (character == '\0')
        return std::nullopt;
    const char* found = std::strchr(AddressField::ALPHABET, character);
    if (!found)
        return std::nullopt;
    return static_cast<std::size_t>(found - AddressField::ALPHABET);
}
} // namespace

AddressField::AddressField(std::string newText)
{
    setText(newText);
}

void AddressField::setText(const std::string& newText)
{
    // Whatever was kept from before passes the same door as typing.
    text.clear();
    cursor = 0;
    // Characters outside the alphabet and those past 64 are dropped: "Host:80" becomes "ost:80",
    // with the cursor at its end.
    for (const char character : newText)
        type(character);
}

std::optional<char> AddressField::characterOf(tessel::KeyboardKey key)
{
    using tessel::KeyboardKey;
    const auto code = static_cast<int32_t>(key);
    // Digits and letters are found by offset from the first key of their run, so NUMPAD_7 types
    // '7' and C types 'c'.
    if (key >= KeyboardKey::KEY_0 && key <= KeyboardKey::KEY_9)
        return static_cast<char>('0' + (code - static_cast<int32_t>(KeyboardKey::KEY_0)));
    if (key >= KeyboardKey::NUMPAD_0 && key <= KeyboardKey::NUMPAD_9)
        return static_cast<char>('0' + (code - static_cast<int32_t>(KeyboardKey::NUMPAD_0)));
    if (key >= KeyboardKey::A && key <= KeyboardKey::Z)
        return static_cast<char>('a' + (code - static_cast<int32_t>(KeyboardKey::A)));
    switch (key)
    {
    case KeyboardKey::PERIOD:
    case KeyboardKey::DECIMAL:
        return '.';
    case KeyboardKey::MINUS:
    case KeyboardKey::SUBTRACT:
        return '-';
    case KeyboardKey::OEM_1:
        return ':';
    default:
        return std::nullopt;
    }
}

bool AddressField::type(char character)
{
    if (text.size() >= MAX_LENGTH || !placeOf(character))
        return false;
    text.insert(cursor, 1, character);
    ++cursor;
    return true;
}

bool AddressField::erase()
{
    if (cursor == 0)
        return false;
    --cursor;
    text.erase(cursor, 1);
    return true;
}

void AddressField::turn(int steps)
{
    if (steps == 0)
        return;
    const auto size = static_cast<int>(std::strlen(ALPHABET));
    if (cursor == text.size())
    {
        if (text.size() >= MAX_LENGTH)
            return;
        // The first step up lands on the alphabet's first character, the first step down on its last.
        text.push_back(steps > 0 ? ALPHABET[0] : ALPHABET[size - 1]);
        // The added character used up one step: turn(3) at the end adds '0' and then moves two
        // places to '2'.
        steps += steps > 0 ? -1 : 1;
    }
    const int from = static_cast<int>(placeOf(text[cursor]).value_or(0));
    // Adding size before the second modulo keeps negative sums in range: from '0' at 0, turn(-1)
    // gives 38, the '-'.
    const int to = ((from + steps) % size + size) % size;
    text[cursor] = ALPHABET[to];
}

void AddressField::moveLeft()
{
    if (cursor > 0)
        --cursor;
}

void AddressField::moveRight()
{
    if (cursor < text.size())
        ++cursor;
}

std::string AddressField::withCursor() const
{
    if (cursor == text.size())
        return text + "[ ]";
    return text.substr(0, cursor) + "[" + text[cursor] + "]" + text.substr(cursor + 1);
}
} // namespace Grimvale
