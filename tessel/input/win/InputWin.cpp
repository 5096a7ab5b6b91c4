/*
 * Turns window messages into Input base calls and, on each update, polls the XInput user indices
 * to keep the gamepad slots matched to what is connected. Key modifiers come from GetKeyState,
 * mouse modifiers from the flags in each message's wParam. Positions go through the renderer to
 * clip space. Each successful poll creates a GamepadWin in an empty slot and hands it the
 * converted state; the gamepad then ignores packets it has already seen.
 */
#include "tessel/input/win/InputWin.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/input/VirtualKeyTranslation.h"
#include "tessel/input/win/GamepadWin.h"
#include "tessel/video/Renderer.h"

#include <windowsx.h>
#include <xinput.h>

namespace tessel::input
{
namespace
{
bool isHeld(int virtualKey)
{
    // The high bit of GetKeyState's result is set while the key is down.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

uint32_t heldKeyModifiers()
{
    uint32_t modifiers = 0;
    // VK_SHIFT, VK_MENU and VK_CONTROL match either the left or the right key.
    if (isHeld(VK_SHIFT))
        modifiers |= SHIFT_DOWN;
    if (isHeld(VK_MENU))
        modifiers |= ALT_DOWN;
    if (isHeld(VK_CONTROL))
        modifiers |= CONTROL_DOWN;
    return modifiers;
}

// The key-state flags that come with every mouse message.
uint32_t mouseModifiers(WPARAM wParam)
{
    // The mouse flags have no Alt bit, so ALT_DOWN is never set here.
    uint32_t modifiers = 0;
    if (wParam & MK_SHIFT)
        modifiers |= SHIFT_DOWN;
    if (wParam & MK_CONTROL)
        modifiers |= CONTROL_DOWN;
    if (wParam & MK_LBUTTON)
        modifiers |= LEFT_MOUSE_DOWN;
    if (wParam & MK_RBUTTON)
        modifiers |= RIGHT_MOUSE_DOWN;
    if (wParam & MK_MBUTTON)
        modifiers |= MIDDLE_MOUSE_DOWN;
    return modifiers;
}

MouseButton mouseButtonOf(UINT message, WPARAM wParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return MouseButton::LEFT;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return MouseButton::RIGHT;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return MouseButton::MIDDLE;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        // Which X button was pressed is carried in the high word of wParam.
        switch (GET_XBUTTON_WPARAM(wParam))
        {
        case XBUTTON1:
            return MouseButton::X1;
        case XBUTTON2:
            return MouseButton::X2;
        default:
            return MouseButton::NONE;
        }
    default:
        return MouseButton::NONE;
    }
}

// Every other message, including the up messages, is handled as a release.
bool isButtonDown(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_XBUTTONDOWN;
}

XInputState toXInputState(const XINPUT_STATE& native)
{
    // A field-by-field copy; XInput's y axes already point upwards, so nothing is flipped.
    XInputState state;
    state.packetNumber = native.dwPacketNumber;
    state.buttons = native.Gamepad.wButtons;
    state.leftTrigger = native.Gamepad.bLeftTrigger;
    state.rightTrigger = native.Gamepad.bRightTrigger;
    state.thumbLX = native.Gamepad.sThumbLX;
    state.thumbLY = native.Gamepad.sThumbLY;
    state.thumbRX = native.Gamepad.sThumbRX;
    state.thumbRY = native.Gamepad.sThumbRY;
    return state;
}
} // namespace

void InputWin::update()
{
    // The XInput user index doubles as the slot index. A pad that is not connected frees its slot.
    // Any other error logs and leaves the slot as it was for this frame.
    for (DWORD index = 0; index < GAMEPAD_SLOTS; ++index)
    {
        XINPUT_STATE native{};
        const DWORD result = XInputGetState(index, &native);
        if (result == ERROR_DEVICE_NOT_CONNECTED)
        {
            disconnectGamepad(index);
            continue;
        }
        if (result != ERROR_SUCCESS)
        {
            log("Failed to get state for gamepad %d", static_cast<int>(index));
            continue;
        }
        if (!getGamepad(index))
            connectGamepad(index, std::make_shared<GamepadWin>(static_cast<int32_t>(index)));
        if (const auto gamepad = std::dynamic_pointer_cast<GamepadWin>(getGamepad(index)))
            gamepad->update(toXInputState(native));
    }
}

void InputWin::setCursorVisible(bool visible)
{
    Input::setCursorVisible(visible);
    // A null cursor hides the pointer while it is over the window.
    SetCursor(visible ? LoadCursorW(nullptr, IDC_ARROW) : nullptr);
}

// Any message other than WM_KEYDOWN is treated as a release. Modifiers are read when the message
// is handled.
void InputWin::handleKey(UINT message, WPARAM wParam)
{
    const KeyboardKey key = translateVirtualKey(static_cast<uint32_t>(wParam));
    // Auto-repeat arrives as further key-downs; the base reports them as KEY_REPEATED.
    if (message == WM_KEYDOWN)
        keyDown(key, heldKeyModifiers());
    else
        keyUp(key, heldKeyModifiers());
}

Vector2 InputWin::toClipSpace(LPARAM lParam) const
{
    const Vector2 position(static_cast<float>(GET_X_LPARAM(lParam)),
                           static_cast<float>(GET_Y_LPARAM(lParam)));
    const auto& renderer = theEngine().getRenderer();
    return renderer ? renderer->windowToClipSpace(position) : position;
}

void InputWin::handleMouseButton(UINT message, WPARAM wParam, LPARAM lParam)
{
    const MouseButton button = mouseButtonOf(message, wParam);
    if (button == MouseButton::NONE)
        return;
    if (isButtonDown(message))
        mouseDown(button, toClipSpace(lParam), mouseModifiers(wParam));
    else
        mouseUp(button, toClipSpace(lParam), mouseModifiers(wParam));
}

void InputWin::handleMouseMove(WPARAM wParam, LPARAM lParam)
{
    mouseMove(toClipSpace(lParam), mouseModifiers(wParam));
}

void InputWin::handleMouseWheel(UINT message, WPARAM wParam, LPARAM clientPosition)
{
    // One notch is 120. Vertical deltas are positive away from the user. Horizontal deltas are
    // negated to fit the engine's "tilting right is -x": a vertical -240 gives (0, -2), and a
    // horizontal 120 gives (-1, 0).
    const float delta = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam));
    const Vector2 scroll =
        message == WM_MOUSEWHEEL ? Vector2(0.0F, delta / 120.0F) : Vector2(delta / -120.0F, 0.0F);
    mouseScroll(scroll, toClipSpace(clientPosition), mouseModifiers(GET_KEYSTATE_WPARAM(wParam)));
}
} // namespace tessel::input
