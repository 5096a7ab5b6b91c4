/*
 * Runs the game's window on Win32. init registers a window class, creates a window whose style
 * gives the requested client size, stores the object pointer in the window's user data and shows
 * the window unless the run is headless. The static windowProcedure finds the object through that
 * user data and hands messages to handleMessage. handleMessage feeds size and focus to the base
 * Window, and keyboard and mouse messages to the engine's input manager when it is an InputWin.
 * Messages that arrive before the pointer is stored, or after the destructor clears it, go to the
 * default handler, and WM_DESTROY always posts WM_QUIT.
 */
#include "tessel/window/win/WindowWin.h"

#include "tessel/core/Log.h"
#include "tessel/core/win/WideText.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/VirtualKeyTranslation.h"
#include "tessel/input/win/InputWin.h"

#include <windowsx.h>

#include <algorithm>

namespace tessel
{
namespace
{
constexpr const wchar_t* WINDOW_CLASS_NAME = L"TesselWindow";
constexpr int APPLICATION_ICON = 101;
constexpr std::size_t TITLE_CHARACTERS = 256;
constexpr LPARAM REPEATED_KEY = 1 << 30; // the key was already down before this message

// Zero or negative extents give 0 and fractions are dropped, so a width of 640.7 becomes 640
// pixels.
int toPixels(float extent)
{
    return extent > 0.0F ? static_cast<int>(extent) : 0;
}

// Titles travel through a fixed buffer of 256 wide characters, terminator included.
std::wstring windowText(const std::string& title)
{
    std::wstring wide = win::toWide(title);
    // A 300-character title is cut to its first 255 wide characters, which leaves room for the
    // terminator.
    if (wide.size() >= TITLE_CHARACTERS)
        wide.resize(TITLE_CHARACTERS - 1);
    return wide;
}

// Grows a client rectangle of the requested size by the frame, caption and borders the style adds,
// then returns the outer width and height that CreateWindowExW and SetWindowPos take. A WS_POPUP
// style adds nothing, so the outer size equals the client size.
SIZE outerSize(const Size2& clientSize, DWORD style)
{
    RECT rect{0, 0, toPixels(clientSize.width), toPixels(clientSize.height)};
    AdjustWindowRect(&rect, style, FALSE);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Null when the engine's input is of another type, which is why every input call in handleMessage
// checks it first.
std::shared_ptr<input::InputWin> inputManager()
{
    return std::dynamic_pointer_cast<input::InputWin>(theEngine().getInput());
}
} // namespace

WindowWin::~WindowWin()
{
    if (window && IsWindow(window))
    {
        // The user data is cleared first so that the messages DestroyWindow sends no longer reach
        // this half-destroyed object; WM_DESTROY still posts the quit message through
        // windowProcedure's own branch.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    // Only a class that this object registered is unregistered.
    if (windowClass)
        UnregisterClassW(WINDOW_CLASS_NAME, GetModuleHandleW(nullptr));
}

bool WindowWin::registerWindowClass()
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClassInfo{};
    windowClassInfo.cbSize = sizeof(windowClassInfo);
    windowClassInfo.style = CS_HREDRAW | CS_VREDRAW;
    windowClassInfo.lpfnWndProc = windowProcedure;
    windowClassInfo.hInstance = instance;
    windowClassInfo.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClassInfo.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClassInfo.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(APPLICATION_ICON));
    windowClassInfo.lpszClassName = WINDOW_CLASS_NAME;
    windowClass = RegisterClassExW(&windowClassInfo);
    if (!windowClass)
    {
        log("Failed to register window class");
        return false;
    }
    return true;
}

bool WindowWin::init()
{
    if (!registerWindowClass())
        return false;
    // A fixed-size window drops the thick frame and maximise box of WS_OVERLAPPEDWINDOW;
    // fullscreen overrides either choice with a borderless popup at the screen's origin.
    windowStyle =
        resizable ? WS_OVERLAPPEDWINDOW : (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    if (fullscreen)
    {
        windowStyle = WS_POPUP;
        x = 0;
        y = 0;
    }
    const SIZE outer = outerSize(size, windowStyle);
    window = CreateWindowExW(0, WINDOW_CLASS_NAME, windowText(title).c_str(), windowStyle, x, y, outer.cx,
                             outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window)
    {
        log("Failed to create window");
        return false;
    }
    // Stored only after creation, so messages sent while CreateWindowExW runs go to the default
    // handler instead of handleMessage.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // Headless runs keep the window hidden; the renderer still draws into its swap chain.
    if (!theEngine().getRunOptions().headless)
        ShowWindow(window, SW_SHOW);
    // The base init runs last, once the native window exists and has been shown.
    return Window::init();
}

void WindowWin::close()
{
    // Does nothing once WM_DESTROY has cleared window.
    if (window && IsWindow(window))
        SendMessageW(window, WM_CLOSE, 0, 0);
}

void WindowWin::setSize(const Size2& newSize)
{
    // Equal sizes skip SetWindowPos. Otherwise the WM_SIZE that SetWindowPos causes calls the base
    // setSize directly, not this override, so there is no recursion, and the base is then called
    // once more with newSize.
    if (window && IsWindow(window) && !(newSize == size))
    {
        const SIZE outer = outerSize(newSize, windowStyle);
        SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOMOVE);
    }
    Window::setSize(newSize);
}

void WindowWin::setTitle(const std::string& newTitle)
{
    // Compared with the old title before the base stores the new one, so an unchanged title makes
    // no call to the native window.
    if (window && IsWindow(window) && newTitle != title)
        SetWindowTextW(window, windowText(newTitle).c_str());
    Window::setTitle(newTitle);
}

LRESULT CALLBACK WindowWin::windowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Zero until init stores the pointer, and zero again after the destructor clears it.
    auto* windowWin = reinterpret_cast<WindowWin*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
    if (message == WM_DESTROY)
    {
        // Clearing window makes close, setSize, setTitle and the destructor skip the handle that
        // is going away.
        if (windowWin)
            windowWin->window = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    if (!windowWin)
        return DefWindowProcW(handle, message, wParam, lParam);
    return windowWin->handleMessage(message, wParam, lParam);
}

LRESULT WindowWin::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto input = inputManager();
    switch (message)
    {
    // The low and high words of lParam are the client width and height; answering 0 keeps the
    // message from the default handler.
    case WM_SIZE:
        // Minimising reports a size of 0 × 0, which is not the client area's.
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)
            Window::setSize(Size2(static_cast<float>(LOWORD(lParam)), static_cast<float>(HIWORD(lParam))));
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // After the base is told, the message still goes on to the default handler.
        setFocused(message == WM_SETFOCUS);
        break;
    case WM_ERASEBKGND:
        return 1; // the renderer covers the client area
    case WM_SETCURSOR:
        // Only over the client area and only while the input manager hides the cursor; returning 1
        // stops the default handler from putting the class arrow back.
        if (LOWORD(lParam) == HTCLIENT && input && !input->isCursorVisible())
        {
            SetCursor(nullptr);
            return 1;
        }
        break;
    case WM_SYSKEYDOWN:
        // Keys pressed with Alt held come here; DXGI was told to leave Alt+Enter to the window.
        if (handleFullscreenKey(input::translateVirtualKey(static_cast<uint32_t>(wParam)), true, true,
                                (lParam & REPEATED_KEY) != 0))
            return 0;
        break;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Keys the fullscreen handler does not take go on to the input manager, for presses and
        // releases alike.
        if (handleFullscreenKey(input::translateVirtualKey(static_cast<uint32_t>(wParam)), false,
                                message == WM_KEYDOWN, (lParam & REPEATED_KEY) != 0))
            return 0;
        if (input)
            input->handleKey(message, wParam);
        break;
    case WM_SYSCOMMAND:
    {
        // The system uses the low four bits of the command, so they are masked off before
        // comparing.
        const WPARAM command = wParam & 0xFFF0;
        // Alt alone must not open the window menu: it is a game key.
        if (command == SC_KEYMENU)
            return 0;
        // In fullscreen, the screen saver and monitor power-off are refused by answering 0.
        if (fullscreen && (command == SC_SCREENSAVE || command == SC_MONITORPOWER))
            return 0;
        break;
    }
    case WM_MOUSEMOVE:
        if (input)
            input->handleMouseMove(wParam, lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        if (input)
            input->handleMouseButton(message, wParam, lParam);
        return 0;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        if (input)
            input->handleMouseButton(message, wParam, lParam);
        // X-button messages are answered with TRUE, the value Win32 expects when they are handled,
        // unlike the other buttons.
        return 1;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    {
        // Wheel messages carry screen coordinates, unlike the other mouse messages, so they are
        // turned into client coordinates and packed back into an lParam for the input manager.
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(window, &point);
        if (input)
            input->handleMouseWheel(message, wParam, MAKELPARAM(point.x, point.y));
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace tessel
