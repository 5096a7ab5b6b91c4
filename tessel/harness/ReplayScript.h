#pragma once

#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/events/MouseButton.h"
#include "tessel/math/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessel
{
enum class ReplayActionType : int32_t
{
    KEY_DOWN,
    KEY_UP,
    MOUSE_DOWN,
    MOUSE_UP,
    MOUSE_MOVE,
    GAMEPAD_CONNECT,
    GAMEPAD_DISCONNECT,
    GAMEPAD_BUTTON,
    SCREENSHOT,
    QUIT
};

// One scripted input, played at the start of its frame (frames count from 1).
struct ReplayAction
{
    uint64_t frame = 0;
    ReplayActionType type = ReplayActionType::QUIT;
    KeyboardKey key = KeyboardKey::NONE;
    MouseButton mouseButton = MouseButton::NONE;
    Vector2 position; // window pixels, origin top-left
    uint32_t gamepad = 0;
    GamepadButton gamepadButton = GamepadButton::NONE;
    bool pressed = false;
    std::string file;
    uint32_t line = 0;
};

// A replay file: one action per line, "FRAME ACTION ARGUMENTS", '#' starts a comment.
//   12 key-down SPACE            20 key-up SPACE
//   30 mouse-down LEFT 400 300   31 mouse-up LEFT 400 300   32 mouse-move 410 300
//   40 gamepad-connect 0         41 gamepad-button 0 BUTTON_A 1   45 gamepad-disconnect 0
//   50 screenshot shot.png       900 quit
// Parsing stops at the first malformed line and names it.
class ReplayScript
{
public:
    // The largest replay file read: hours of scripted input take a few hundred kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;

    // Reads only regular files of at most MAX_FILE_BYTES; a leading UTF-8 byte-order mark is skipped.
    bool load(const std::string& path);
    bool parse(const std::string& text, const std::string& sourceName);

    // Actions ordered by frame; actions of one frame keep the order of their lines.
    const std::vector<ReplayAction>& getActions() const { return actions; }
    // "SOURCE:LINE: what is wrong" after a failed load or parse.
    const std::string& getError() const { return error; }
    uint32_t getErrorLine() const { return errorLine; }

private:
    bool parseLine(const std::string& text, uint32_t line);
    bool fail(uint32_t line, const std::string& message);

    std::string source;
    std::vector<ReplayAction> actions;
    std::string error;
    uint32_t errorLine = 0;
};
} // namespace tessel
