// The Windows process entry: the wide command line, split and converted to UTF-8, so that
// arguments in any language arrive intact.
#include "tessel/core/win/WideText.h"
#include "tessel/platform/MainLoop.h"

#include "tessel/core/win/WindowsHeaders.h"
#include <shellapi.h>

namespace
{
std::vector<std::string> commandLineArguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wideArguments)
        return arguments;
    for (int i = 0; i < count; ++i)
        arguments.push_back(tessel::win::toUtf8(wideArguments[i]));
    LocalFree(wideArguments);
    return arguments;
}
} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/)
{
    return tessel::runMainLoop(commandLineArguments());
}
