#pragma once

#include <string>

// UTF-8 inside the engine, UTF-16 at the Win32 boundary.
namespace tessel::win
{
std::wstring toWide(const std::string& text);
std::string toUtf8(const wchar_t* text);
std::string toUtf8(const std::wstring& text);
} // namespace tessel::win
