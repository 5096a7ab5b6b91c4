#pragma once

#include "tessel/platform/Platform.h"

namespace tessel
{
// The Windows platform: a Win32 window (which the Direct3D 11 renderer draws into), keyboard and
// mouse from its messages, XInput gamepads. Quits on WM_QUIT or on Ctrl+C in a console.
class PlatformWin : public Platform
{
public:
    PlatformWin();

    std::shared_ptr<Window> createWindow(const Settings& settings) override;
    std::shared_ptr<input::Input> createInput(const Settings& settings) override;
    // Removes and dispatches every pending message; false once WM_QUIT arrived.
    bool pollEvents() override;

private:
    bool quit = false;
};
} // namespace tessel
