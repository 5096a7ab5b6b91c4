#pragma once

#include "tessel/window/Window.h"

#include "tessel/core/win/WindowsHeaders.h"

namespace tessel
{
// The game's window on Win32. Its window procedure turns size changes into setSize, focus
// changes into setFocused, keyboard and mouse messages into the input manager's operations, and
// its destruction into WM_QUIT.
class WindowWin : public Window
{
public:
    using Window::Window;
    ~WindowWin() override;

    // Sends WM_CLOSE; the default handling destroys the window, which ends the message loop.
    void close() override;
    // Resizes the window so that its client area has the new size, then the base.
    void setSize(const Size2& newSize) override;
    void setTitle(const std::string& newTitle) override;
    bool init() override;

    HWND getNativeWindow() const { return window; }

private:
    static LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    bool registerWindowClass();

    ATOM windowClass = 0;
    HWND window = nullptr;
    DWORD windowStyle = 0;
};
} // namespace tessel
