#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Text at the Win32 boundary: the program keeps UTF-8, the wide API wants UTF-16.
namespace win32 {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// The window text of a window, whole.
std::wstring window_text(HWND hwnd);

// "<what>: <system message> (error N)" for the Win32 error code `code`.
std::string error_text(std::string_view what, DWORD code);
// The same for GetLastError(), read at once.
std::string last_error_text(std::string_view what);

}  // namespace win32
