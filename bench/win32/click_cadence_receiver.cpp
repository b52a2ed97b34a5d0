// A window that reports the mouse-button presses it gets, for the scripts that drive the real
// program from outside (the end-to-end click test, the cadence benchmark's driver).
//
//   bench_click_cadence_receiver LEFT TOP WIDTH HEIGHT SECONDS [moves]
//
// Shows a topmost window at that place and size for SECONDS, prints "ready" once it is shown,
// then one line per press: the button ("left", "right", "middle"), "double" for the second
// press of a double click, and the time in ms since "ready"; at the end "total N". With
// "moves" (the playback test) also "move X Y" in screen pixels for each move and "up" for each
// left-button release, each with its time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

LARGE_INTEGER started;
int presses = 0;
bool with_moves = false;

double ms_since_ready() {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return static_cast<double>(t.QuadPart - started.QuadPart) * 1000.0 /
         static_cast<double>(f.QuadPart);
}

const char* press_name(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return "left";
    case WM_LBUTTONDBLCLK:
      return "left double";
    case WM_RBUTTONDOWN:
      return "right";
    case WM_RBUTTONDBLCLK:
      return "right double";
    case WM_MBUTTONDOWN:
      return "middle";
    case WM_MBUTTONDBLCLK:
      return "middle double";
    default:
      return nullptr;
  }
}

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (with_moves && msg == WM_MOUSEMOVE) {
    POINT p{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    ClientToScreen(hwnd, &p);
    std::printf("move %ld %ld %.3f\n", p.x, p.y, ms_since_ready());
    std::fflush(stdout);
    return 0;
  }
  if (with_moves && msg == WM_LBUTTONUP) {
    std::printf("up %.3f\n", ms_since_ready());
    std::fflush(stdout);
    return 0;
  }
  if (const char* name = press_name(msg)) {
    ++presses;
    std::printf("%s %.3f\n", name, ms_since_ready());
    std::fflush(stdout);
    return 0;
  }
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  with_moves = argc == 7 && std::strcmp(argv[6], "moves") == 0;
  if (argc != 6 && !with_moves) {
    std::fprintf(stderr, "usage: %s LEFT TOP WIDTH HEIGHT SECONDS [moves]\n", argv[0]);
    return 2;
  }
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MotrelleClickReceiver";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"click receiver",
                              WS_POPUP | WS_VISIBLE, std::atoi(argv[1]), std::atoi(argv[2]),
                              std::atoi(argv[3]), std::atoi(argv[4]), nullptr, nullptr,
                              wc.hInstance, nullptr);
  if (!hwnd) return 1;
  UpdateWindow(hwnd);
  QueryPerformanceCounter(&started);
  std::printf("ready\n");
  std::fflush(stdout);
  const DWORD end = GetTickCount() + static_cast<DWORD>(std::atoi(argv[5]) * 1000);
  while (GetTickCount() < end) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - GetTickCount(), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  std::printf("total %d\n", presses);
  return 0;
}
