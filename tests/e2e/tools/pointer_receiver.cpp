// A window that reports the pointer moves and left-button presses and releases it gets, in
// screen pixels, for end-to-end scripts that check where input arrived.
//
//   e2e_pointer_receiver LEFT TOP WIDTH HEIGHT SECONDS
//
// Shows a topmost window at that place and size for SECONDS, prints "ready" once it is shown,
// then one line per event: "move X Y", "down X Y" or "up X Y". Output is flushed at each line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void report(const char* what, HWND window, LPARAM lparam) {
  POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  ClientToScreen(window, &p);
  std::printf("%s %ld %ld\n", what, p.x, p.y);
  std::fflush(stdout);
}

LRESULT CALLBACK receiver(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      report("move", window, lparam);
      return 0;
    case WM_LBUTTONDOWN:
      report("down", window, lparam);
      return 0;
    case WM_LBUTTONUP:
      report("up", window, lparam);
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return DefWindowProcW(window, msg, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: e2e_pointer_receiver LEFT TOP WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  int v[5];
  for (int i = 0; i < 5; ++i) v[i] = std::atoi(argv[i + 1]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = receiver;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = L"MotrelleE2EPointerReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName,
                                L"pointer receiver", WS_POPUP | WS_VISIBLE, v[0], v[1], v[2], v[3],
                                nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  const ULONGLONG until = GetTickCount64() + static_cast<ULONGLONG>(v[4]) * 1000;
  while (GetTickCount64() < until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  DestroyWindow(window);
  return 0;
}
