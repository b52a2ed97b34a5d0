// Keeps the Wine virtual desktop up between the test programs.
//
//   e2e_desktop_keeper
//
// Wine takes its desktop down about a second after the last program on it has ended, and a
// program starting in that second finds a desktop window that is going away (an X BadWindow
// error, and no window of its own). One hidden window, kept until the process is ended, makes
// this a program on the desktop for the whole test session.
#include <windows.h>

int main() {
  HWND window = CreateWindowExW(0, L"STATIC", L"desktop keeper", WS_POPUP, 0, 0, 1, 1, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!window) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}
