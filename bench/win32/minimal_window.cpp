// The smallest Win32 window program, built like motrelle.exe: the start-up benchmark's
// yardstick. With a LEVEL, the program's start-up ingredients are added one at a time, so that
// the benchmark can tell what each costs:
//
//   bench_minimal_window [LEVEL [THREADS]]
//
//   0  the minimal window (the default)
//   1  + motrelle.exe's manifest (beside this exe) as the activation context: the common
//        controls v6 and their theme, with InitCommonControlsEx
//   2  + COM on the interface thread and the accessibility library (ole32, oleacc)
//   3  + the program's fonts: Segoe UI 10 pt and bold, one text measured in each
//   4  + the program's icons from icon.ico and icon.png beside this exe, at both sizes
//   5  + the main window's child windows, class by class (bench/win32/main_window_mix.h), made
//        at no size and then placed in one batch, as the program does
//   6  + THREADS threads (default 4) that wait for nothing, all the program's life
// Everything beyond the minimal window is loaded at run time, so that level 0 loads nothing
// more. The window is titled "Minimal Window".
#include <windows.h>
#include <process.h>

#include <cstdlib>
#include <string>

#include "bench/win32/beside_me.h"
#include "bench/win32/main_window_mix.h"
#include "bench/win32/program_manifest.h"

namespace {

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

template <class F>
F function(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

// Level 1: the common controls v6 through motrelle.exe's own manifest, and per-monitor DPI.
void use_manifest() {
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  bench::use_program_manifest();
}

// Level 2.
void use_com() {
  using Initialize = HRESULT(WINAPI*)(void*, DWORD);
  if (auto init = function<Initialize>(L"ole32.dll", "CoInitializeEx")) init(nullptr, 0x2);
  LoadLibraryW(L"oleacc.dll");
}

// Level 3.
HFONT use_fonts() {
  HFONT normal = nullptr;
  HDC screen = GetDC(nullptr);
  for (const LONG weight : {FW_NORMAL, FW_BOLD}) {
    LOGFONTW description{};
    description.lfHeight = -MulDiv(10, 96, 72);
    description.lfWeight = weight;
    description.lfQuality = CLEARTYPE_QUALITY;
    wcscpy(description.lfFaceName, L"Segoe UI");
    HFONT font = CreateFontIndirectW(&description);
    if (!normal) normal = font;
    HGDIOBJ old = SelectObject(screen, font);
    SIZE extent;
    GetTextExtentPoint32W(screen, L"Record & Playback", 17, &extent);
    SelectObject(screen, old);
  }
  ReleaseDC(nullptr, screen);
  return normal;
}

// Level 4.
void use_icons(HWND window) {
  const std::wstring ico = bench::beside_me(L"icon.ico");
  for (const int metric : {SM_CXICON, SM_CXSMICON}) {
    const int size = GetSystemMetrics(metric);
    HANDLE icon = LoadImageW(nullptr, ico.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE);
    SendMessageW(window, WM_SETICON, metric == SM_CXICON ? ICON_BIG : ICON_SMALL,
                 reinterpret_cast<LPARAM>(icon));
  }
  HANDLE file = CreateFileW(bench::beside_me(L"icon.png").c_str(), GENERIC_READ, FILE_SHARE_READ,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::string png(GetFileSize(file, nullptr), '\0');
  DWORD read = 0;
  ReadFile(file, png.data(), static_cast<DWORD>(png.size()), &read, nullptr);
  CloseHandle(file);
  for (const int metric : {SM_CXICON, SM_CXSMICON}) {
    const int size = GetSystemMetrics(metric);
    CreateIconFromResourceEx(reinterpret_cast<PBYTE>(png.data()), read, TRUE, 0x00030000, size,
                             size, LR_DEFAULTCOLOR);
  }
}

// Level 5.
void add_children(HWND window, HFONT font) {
  HDWP batch = BeginDeferWindowPos(48);
  int placed = 0;
  for (const bench::ChildKind& kind : bench::MAIN_WINDOW_MIX) {
    for (int i = 0; i < kind.count; ++i, ++placed) {
      HWND child = CreateWindowExW(0, kind.window_class ? kind.window_class : L"MinimalWindow",
                                   L"Child", WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0, window,
                                   nullptr, nullptr, nullptr);
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      if (batch) {
        batch = DeferWindowPos(batch, child, nullptr, 10 + (placed % 5) * 110,
                               10 + (placed / 5) * 30, 100, 24, SWP_NOZORDER | SWP_NOACTIVATE);
      }
    }
  }
  if (batch) EndDeferWindowPos(batch);
}

// Level 6.
unsigned __stdcall wait_forever(void*) {
  Sleep(INFINITE);
  return 0;
}

void add_threads(int count) {
  for (int i = 0; i < count; ++i) {
    const auto thread = _beginthreadex(nullptr, 0, wait_forever, nullptr, 0, nullptr);
    if (thread) CloseHandle(reinterpret_cast<HANDLE>(thread));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 0;
  const int threads = argc > 2 ? std::atoi(argv[2]) : 4;
  if (level >= 1) use_manifest();
  if (level >= 2) use_com();
  HFONT font = level >= 3 ? use_fonts() : nullptr;
  WNDCLASSW wc{};
  wc.lpfnWndProc = window_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MinimalWindow";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  HWND hwnd =
      CreateWindowExW(0, wc.lpszClassName, L"Minimal Window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 600, 405, nullptr, nullptr, wc.hInstance, nullptr);
  if (level >= 4) use_icons(hwnd);
  if (level >= 5) add_children(hwnd, font);
  if (level >= 6) add_threads(threads);
  ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
