#pragma once

#include "tessel/events/GamepadButton.h"
#include "tessel/events/KeyboardKey.h"
#include "tessel/events/MouseButton.h"

#include <optional>
#include <string>

namespace tessel
{
// The codes by the names they have in code ("SPACE", "KEY_1", "BUTTON_A", "LEFT"), for scripted
// input and for logs. Lookups are exact and case-sensitive.
const char* keyboardKeyName(KeyboardKey key);
std::optional<KeyboardKey> keyboardKeyFromName(const std::string& name);
const char* mouseButtonName(MouseButton button);
std::optional<MouseButton> mouseButtonFromName(const std::string& name);
const char* gamepadButtonName(GamepadButton button);
std::optional<GamepadButton> gamepadButtonFromName(const std::string& name);
} // namespace tessel
