// Lists the controls of a shown top-level window, for end-to-end scripts that find buttons and
// read texts the way a screen reader does.
//
//   e2e_window_texts [--enabled] TITLE
//
// Prints one line per visible control of the first visible window titled exactly TITLE, in
// window order: "X Y WIDTH HEIGHT TEXT", the rectangle in screen pixels and the text in UTF-8;
// with --enabled, "X Y WIDTH HEIGHT ENABLED TEXT", ENABLED 1 or 0 as the control takes input or
// not. Exits 1 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/e2e/tools/top_window.h"

namespace {

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring text_of(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

BOOL CALLBACK print_control(HWND control, LPARAM with_enabled) {
  if (!IsWindowVisible(control)) return TRUE;
  RECT r{};
  GetWindowRect(control, &r);
  std::printf("%ld %ld %ld %ld ", r.left, r.top, r.right - r.left, r.bottom - r.top);
  if (with_enabled) std::printf("%d ", IsWindowEnabled(control) ? 1 : 0);
  std::printf("%s\n", utf8(text_of(control)).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  const bool with_enabled = argc == 3 && std::string(argv[1]) == "--enabled";
  if (argc != 2 && !with_enabled) {
    std::fprintf(stderr, "usage: e2e_window_texts [--enabled] TITLE\n");
    return 2;
  }
  const std::string title = argv[argc - 1];  // the program's titles are plain ASCII
  HWND window = e2e::find_top_window(title);
  if (!window) return 1;
  EnumChildWindows(window, &print_control, with_enabled ? 1 : 0);
  return 0;
}
