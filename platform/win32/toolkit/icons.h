#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/handles.h"

// Window icons from the program's icon files. Every failure is a std::runtime_error with the
// system's reason.
namespace win32 {

struct IconPair {
  UniqueIcon big;    // title bar and task switcher
  UniqueIcon small;  // caption
};

IconPair load_ico_file(const std::string& path, UINT dpi);
// The whole content of a file.
std::string read_file(const std::string& path);
// Icons from PNG data (as a PNG-compressed icon image); `source` names it in errors.
IconPair icons_from_png(const std::string& png, const std::string& source, UINT dpi);

// Puts the pair on the window; the caller keeps owning the icons.
void show_icons(HWND window, const IconPair& icons);

}  // namespace win32
