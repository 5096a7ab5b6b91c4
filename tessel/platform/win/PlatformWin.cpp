/*
 * Implements the platform on Win32: a console control handler sets a shared atomic quit flag, and
 * pollEvents pumps the thread's message queue through TranslateMessage and DispatchMessageW.
 */
#include "tessel/platform/win/PlatformWin.h"

#include "tessel/input/win/InputWin.h"
#include "tessel/window/win/WindowWin.h"

#include "tessel/core/win/WindowsHeaders.h"

#include <atomic>

namespace tessel
{
namespace
{
std::atomic<bool> quitRequested{false};

BOOL WINAPI requestQuit(DWORD /*controlType*/)
{
    quitRequested = true;
    // Returning TRUE marks the event handled, so the loop ends through pollEvents rather than the
    // process being ended.
    return TRUE;
}
} // namespace

std::unique_ptr<Platform> Platform::create()
{
    return std::make_unique<PlatformWin>();
}

PlatformWin::PlatformWin()
{
    SetConsoleCtrlHandler(requestQuit, TRUE);
}

std::shared_ptr<Window> PlatformWin::createWindow(const Settings& settings)
{
    return std::make_shared<WindowWin>(settings.size, settings.resizable, settings.fullscreen,
                                       settings.title);
}

std::shared_ptr<input::Input> PlatformWin::createInput(const Settings& /*settings*/)
{
    return std::make_shared<input::InputWin>();
}

bool PlatformWin::pollEvents()
{
    MSG message{};
    // Once quit is set it stays set, so later calls return false without removing more messages.
    while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
    {
        if (message.message == WM_QUIT)
        {
            quit = true;
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return !quit && !quitRequested;
}
} // namespace tessel
