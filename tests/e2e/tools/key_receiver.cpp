// A program of its own whose window takes the focus and logs every key message it gets, for
// end-to-end scripts that check which keys reached the program in front.
//
//   e2e_key_receiver LEFT TOP WIDTH HEIGHT SECONDS
//
// Shows a window titled "Key receiver" at that place and size for SECONDS and brings it to the
// front; prints "ready", then one line per key message: "down 75" or "up 75", the virtual key in
// hexadecimal (the system's key messages, with Alt held, as well). Output is flushed at each line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

void report(const char* what, WPARAM key) {
  std::printf("%s %02X\n", what, static_cast<unsigned>(key));
  std::fflush(stdout);
}

LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      report("down", wparam);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      report("up", wparam);
      break;
    case WM_TIMER:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: e2e_key_receiver LEFT TOP WIDTH HEIGHT SECONDS\n");
    return 2;
  }
  int v[5];
  for (int i = 0; i < 5; ++i) v[i] = std::atoi(argv[i + 1]);
  WNDCLASSW wc{};
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = L"MotrelleKeyReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(wc.lpszClassName, L"Key receiver", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              v[0], v[1], v[2], v[3], nullptr, nullptr, wc.hInstance, nullptr);
  if (!window) return 1;
  SetForegroundWindow(window);
  SetTimer(window, 1, static_cast<UINT>(v[4]) * 1000, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  DestroyWindow(window);
  return 0;
}
