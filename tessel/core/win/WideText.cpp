/*
 * Converts between the engine's UTF-8 and Win32's UTF-16 in two calls, first asking Windows for
 * the needed length and then converting into a buffer of exactly that size. Empty input, or a
 * length call that fails, gives an empty string.
 */
#include "tessel/core/win/WideText.h"

#include "tessel/core/win/WindowsHeaders.h"

namespace tessel::win
{
std::wstring toWide(const std::string& text)
{
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0)
        return {};
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string toUtf8(const wchar_t* text)
{
    if (!text || !*text)
        return {};
    // With a length of -1 the count includes the terminator, so 1 means nothing but the
    // terminator, and the extra character is dropped below.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1)
        return {};
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back(); // the terminator
    return narrow;
}

std::string toUtf8(const std::wstring& text)
{
    return toUtf8(text.c_str());
}
} // namespace tessel::win
