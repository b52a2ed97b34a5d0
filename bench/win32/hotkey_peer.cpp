// The floor for a hotkey's first click: the least a program can do between a global key press
// and a click. A low-level keyboard hook on a thread of its own hands each press of F6 to one
// clicking thread (one hand-over), which toggles and, when that starts a "run", sends one left
// click with SendInput. Nothing else: no window, no settings, no interface.
//
//   bench_hotkey_peer     (hook_bench.sh starts it in place of motrelle.exe; ends on Ctrl+C)
//
// Prints "ready" once the hook is installed.
#include <windows.h>

#include <cstdio>

namespace {

HANDLE pressed;  // auto-reset: one wake per press
bool f6_down = false;

LRESULT CALLBACK keyboard_hook(int code, WPARAM wparam, LPARAM lparam) {
  const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam);
  if (code == HC_ACTION && key.vkCode == VK_F6) {
    const bool down = (key.flags & LLKHF_UP) == 0;
    if (down && !f6_down) SetEvent(pressed);  // a held key repeats: its first press only
    f6_down = down;
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

DWORD WINAPI clicking_thread(void*) {
  bool running = false;
  for (;;) {
    WaitForSingleObject(pressed, INFINITE);
    running = !running;
    if (!running) continue;
    INPUT click[2]{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
  }
}

}  // namespace

int main() {
  pressed = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  CreateThread(nullptr, 0, clicking_thread, nullptr, 0, nullptr);
  HHOOK hook = SetWindowsHookExW(WH_KEYBOARD_LL, keyboard_hook, GetModuleHandleW(nullptr), 0);
  if (!hook) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  UnhookWindowsHookEx(hook);
  return 0;
}
