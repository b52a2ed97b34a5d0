#pragma once
// The end-to-end tools find the window they work on by its title.

#include <windows.h>

#include <string>

namespace e2e {

// The first visible top-level window titled exactly `title` (the titles we look for are plain
// ASCII), or none.
inline HWND find_top_window(const std::string& title) {
  struct Search {
    std::wstring title;
    HWND found = nullptr;
  } search{std::wstring(title.begin(), title.end())};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
        if (!IsWindowVisible(window) || text != s.title) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace e2e
