// Looks at the text field of another program's window, for end-to-end scripts that replay onto
// a program no one here wrote (Wine's Notepad).
//
//   e2e_edit_selection TITLE place X Y WIDTH HEIGHT   moves and sizes the window
//   e2e_edit_selection TITLE point INDEX              "X Y": a screen pixel just right of the
//                                                     left edge of character INDEX, half a line
//                                                     down (a press there puts the caret before it)
//   e2e_edit_selection TITLE selection                "START END" of the selection (EM_GETSEL)
//   e2e_edit_selection TITLE clear                    an empty selection at the start
//   e2e_edit_selection TITLE first-line               the first line shown (EM_GETFIRSTVISIBLELINE)
//   e2e_edit_selection TITLE top                      scrolls back to the first line
//   e2e_edit_selection TITLE menu                     "LEFT TOP RIGHT BOTTOM" of the shortcut
//                                                     menu shown, if any (the field's own)
//   e2e_edit_selection TITLE text                     the field's text (ASCII; WM_GETTEXT)
//
// TITLE is the exact title of a visible top-level window; its first EDIT child is the field.
// Positions are physical pixels, as the pointer hooks report them. Exits 1 when there is no such
// window or field.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/tools/top_window.h"

namespace {

// The client position of character `index` (EM_POSFROMCHAR packs it into the result).
POINT char_position(HWND edit, int index) {
  const auto packed = static_cast<DWORD>(SendMessageW(edit, EM_POSFROMCHAR, index, 0));
  return {static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))};
}

// The height of a line: from the first line's top to the second's (the text has two).
int line_height(HWND edit) {
  const auto second = static_cast<int>(SendMessageW(edit, EM_LINEINDEX, 1, 0));
  if (second <= 0) return 0;
  return char_position(edit, second).y - char_position(edit, 0).y;
}

int usage() {
  std::fprintf(stderr,
               "usage: e2e_edit_selection TITLE place X Y W H | point INDEX | selection | clear"
               " | first-line | top | menu | text\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::string title = argv[1];  // plain ASCII titles
  const std::string command = argv[2];
  HWND window = e2e::find_top_window(title);
  if (!window) return 1;
  HWND edit = FindWindowExW(window, nullptr, L"Edit", nullptr);
  if (!edit) return 1;
  if (command == "place" && argc == 7) {
    return MoveWindow(window, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                      std::atoi(argv[6]), TRUE)
               ? 0
               : 1;
  }
  if (command == "point" && argc == 4) {
    POINT at = char_position(edit, std::atoi(argv[3]));
    at.x += 1;
    at.y += line_height(edit) / 2;
    ClientToScreen(edit, &at);
    std::printf("%ld %ld\n", at.x, at.y);
    return 0;
  }
  if (command == "selection" && argc == 3) {
    // Packed into the result: no pointer has to cross into the other process.
    const auto packed = static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0));
    std::printf("%u %u\n", LOWORD(packed), HIWORD(packed));
    return 0;
  }
  if (command == "clear" && argc == 3) {
    SendMessageW(edit, EM_SETSEL, 0, 0);
    return 0;
  }
  if (command == "first-line" && argc == 3) {
    std::printf("%d\n", static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)));
    return 0;
  }
  if (command == "top" && argc == 3) {
    const auto first = static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(edit, EM_LINESCROLL, 0, -first);
    return 0;
  }
  if (command == "menu" && argc == 3) {
    // Shortcut menus are windows of the system's menu class.
    HWND menu = FindWindowW(L"#32768", nullptr);
    RECT r{};
    if (!menu || !IsWindowVisible(menu) || !GetWindowRect(menu, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
  }
  if (command == "text" && argc == 3) {
    // WM_GETTEXT is carried across to the other process by the system, buffer and all.
    std::string text(static_cast<std::size_t>(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0)) + 1,
                     '\0');
    text.resize(static_cast<std::size_t>(
        SendMessageA(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    std::printf("%s\n", text.c_str());
    return 0;
  }
  return usage();
}
