#pragma once

#include "tessel/events/KeyboardKey.h"

#include <cstddef>
#include <optional>
#include <string>

namespace Grimvale
{
// The text of an address being typed, with its cursor. The keyboard types at the cursor; a pad
// without keys spells it out: up and down turn the character under the cursor through
// ALPHABET, left and right move the cursor. The cursor may stand one place past the end, where
// up and down add a character.
class AddressField
{
public:
    // Everything a host name or a dotted address with a port is made of, in the order up and down
    // turn through.
    static const char* const ALPHABET;
    // Long enough for any host name a player types; keeps the line on the screen.
    static constexpr std::size_t MAX_LENGTH = 64;

    explicit AddressField(std::string text = {});

    const std::string& getText() const { return text; }
    // From 0 to the length: the length is the place past the end.
    std::size_t getCursor() const { return cursor; }
    void setText(const std::string& newText);

    // The character a key types in an address; none for any other key. The colon's key types ':'
    // shifted or not: a semicolon has no place in an address.
    static std::optional<char> characterOf(tessel::KeyboardKey key);

    // Inserts at the cursor and moves past it; false when the field is full or the character is
    // not in the alphabet.
    bool type(char character);
    // Deletes the character before the cursor.
    bool erase();
    // Turns the character under the cursor `steps` places through the alphabet (wrapping); past
    // the end, adds one first: the alphabet's first going up, its last going down.
    void turn(int steps);
    void moveLeft();
    void moveRight();
    // The text with the cursor's place marked by brackets: "127.0.0.[1]" or "127.0.0.1[ ]".
    std::string withCursor() const;

private:
    std::string text;
    std::size_t cursor = 0;
};
} // namespace Grimvale
