// Whether a program's window still answers, for end-to-end scripts that look for a frozen
// interface thread.
//
//   e2e_answers TITLE
//
// Sends the first visible window titled exactly TITLE a message, then has it repaint. A thread
// stuck in a wait that serves only the messages sent to it answers the first but never paints:
// only an event loop that runs (a message box's too) does both. Exits 0 when the window answered
// within 2 s and repainted within 2 s more (a minimised window is only sent the message), 1 when
// it did not (a line on standard error says which), 3 when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/e2e/tools/top_window.h"

namespace {

constexpr DWORD LIMIT_MS = 2000;

bool repainted_within(HWND window, DWORD ms) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
  const ULONGLONG deadline = GetTickCount64() + ms;
  while (GetUpdateRect(window, nullptr, FALSE)) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(10);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_answers TITLE\n");
    return 2;
  }
  HWND window = e2e::find_top_window(argv[1]);
  if (!window) return 3;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, LIMIT_MS, &result)) {
    std::fprintf(stderr, "no answer to a message within %lu ms\n", LIMIT_MS);
    return 1;
  }
  if (!IsIconic(window) && !repainted_within(window, LIMIT_MS)) {
    std::fprintf(stderr, "no repaint within %lu ms\n", LIMIT_MS);
    return 1;
  }
  return 0;
}
