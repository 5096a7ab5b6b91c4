#pragma once

#include "tessel/input/Input.h"

#include "tessel/core/win/WindowsHeaders.h"

namespace tessel::input
{
// Translates the window's keyboard and mouse messages into the input manager's operations,
// shows or hides the cursor, and polls the four XInput user indices once per frame.
class InputWin : public Input
{
public:
    InputWin() = default;
    ~InputWin() override = default;

    void update() override;
    void setCursorVisible(bool visible) override;

    // From the window procedure.
    void handleKey(UINT message, WPARAM wParam);
    void handleMouseButton(UINT message, WPARAM wParam, LPARAM lParam);
    void handleMouseMove(WPARAM wParam, LPARAM lParam);
    // Wheel messages carry screen coordinates; the window passes them converted to its client area.
    void handleMouseWheel(UINT message, WPARAM wParam, LPARAM clientPosition);

private:
    Vector2 toClipSpace(LPARAM lParam) const;
};
} // namespace tessel::input
