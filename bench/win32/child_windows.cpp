// What one child window costs to make, timed inside one process: per window class, into a parent
// shown or hidden, created visible or hidden, with a font given or not; with the common controls
// v6 and their theme when run with "themed" (the activation context of motrelle.exe's manifest,
// beside this exe). Each case makes COUNT windows into a fresh parent and prints the median time
// per window over ROUNDS rounds.
//
//   bench_child_windows [COUNT [ROUNDS [themed]]]      (defaults 24, 5, unthemed)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/win32/main_window_mix.h"
#include "bench/win32/program_manifest.h"

namespace {

double now_ms() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

struct Kind {
  const char* name;
  const wchar_t* window_class;
  DWORD style;
};

constexpr Kind KINDS[] = {
    {"Static", L"Static", SS_CENTER | SS_CENTERIMAGE},
    {"Edit", L"Edit", ES_AUTOHSCROLL | WS_TABSTOP},
    {"Button (owner-drawn)", L"Button", BS_OWNERDRAW | WS_TABSTOP},
    {"Button (radio)", L"Button", BS_RADIOBUTTON | WS_TABSTOP},
    {"ComboBox (drop-down)", L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL},
    {"ComboBox (simple)", L"ComboBox", CBS_SIMPLE | CBS_AUTOHSCROLL},
    {"own class", L"ProbeWindow", 0},
};

struct Case {
  bool parent_shown;
  bool visible;
  bool font;
};

double per_window(const Kind& kind, const Case& c, HFONT font, int count) {
  HWND parent = CreateWindowExW(0, L"ProbeWindow", L"Probe", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                40, 40, 600, 405, nullptr, nullptr, nullptr, nullptr);
  if (c.parent_shown) ShowWindow(parent, SW_SHOW);
  pump();
  const DWORD visible = c.visible ? WS_VISIBLE : 0;
  const double start = now_ms();
  for (int i = 0; i < count; ++i) {
    HWND child = CreateWindowExW(0, kind.window_class, L"Child", WS_CHILD | visible | kind.style,
                                 10 + (i % 5) * 110, 10 + (i / 5) * 30, 100, 24, parent, nullptr,
                                 nullptr, nullptr);
    if (c.font) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  const double took = now_ms() - start;
  DestroyWindow(parent);
  pump();
  return took / count;
}

enum Phase { MAKE_TOP, MAKE_CHILDREN, PLACE, SHOW, PAINT, PHASES };
constexpr const char* PHASE_NAMES[] = {"top-level", "children", "placed", "shown", "painted"};

// The phases of a start like the program's: the window, its children made at no size, moved to
// their places in one batch, the window shown and painted. With `show_in_batch` the children are
// made hidden and appear in the batch that places them.
void main_window_like(HFONT font, bool show_in_batch, double (&took)[PHASES]) {
  double mark = now_ms();
  const auto lap = [&](Phase phase) {
    const double now = now_ms();
    took[phase] = now - mark;
    mark = now;
  };
  HWND top = CreateWindowExW(WS_EX_CONTROLPARENT, L"ProbeWindow", L"Probe",
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 600, 405, nullptr,
                             nullptr, nullptr, nullptr);
  lap(MAKE_TOP);
  std::vector<HWND> children;
  const DWORD visible = show_in_batch ? 0 : WS_VISIBLE;
  for (const bench::ChildKind& kind : bench::MAIN_WINDOW_MIX) {
    for (int i = 0; i < kind.count; ++i) {
      HWND child = CreateWindowExW(0, kind.window_class ? kind.window_class : L"ProbeWindow",
                                   L"Child", WS_CHILD | visible | kind.style, 0, 0, 0, 0, top,
                                   nullptr, nullptr, nullptr);
      SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
      children.push_back(child);
    }
  }
  lap(MAKE_CHILDREN);
  HDWP batch = BeginDeferWindowPos(static_cast<int>(children.size()));
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (show_in_batch ? SWP_SHOWWINDOW : 0);
  for (size_t i = 0; i < children.size(); ++i) {
    const int x = 10 + static_cast<int>(i % 5) * 110;
    const int y = 10 + static_cast<int>(i / 5) * 30;
    batch = DeferWindowPos(batch, children[i], nullptr, x, y, 100, 24, flags);
  }
  EndDeferWindowPos(batch);
  lap(PLACE);
  ShowWindow(top, SW_SHOW);
  lap(SHOW);
  UpdateWindow(top);
  lap(PAINT);
  DestroyWindow(top);
  pump();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 24;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const bool themed =
      argc > 3 && std::strcmp(argv[3], "themed") == 0 && bench::use_program_manifest();
  WNDCLASSW wc{};
  wc.lpfnWndProc = window_proc;
  wc.lpszClassName = L"ProbeWindow";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&wc);
  LOGFONTW description{};
  description.lfHeight = -13;
  wcscpy(description.lfFaceName, L"Segoe UI");
  HFONT font = CreateFontIndirectW(&description);
  constexpr Case CASES[] = {{false, true, true},
                            {true, true, true},
                            {false, false, true},
                            {true, false, true},
                            {false, true, false}};
  std::printf("one child window made, ms, median of %d rounds of %d (%s):\n", rounds, count,
              themed ? "common controls v6, themed" : "common controls v5");
  std::printf("  %-22s %14s %14s %14s %14s %14s\n", "class", "parent hidden", "parent shown",
              "hidden, hidden", "shown, hidden", "no font");
  for (const Kind& kind : KINDS) {
    std::printf("  %-22s", kind.name);
    for (const Case& c : CASES) {
      std::vector<double> times;
      times.reserve(static_cast<size_t>(rounds));
      for (int r = 0; r < rounds; ++r) times.push_back(per_window(kind, c, font, count));
      std::printf(" %14.3f", median(times));
    }
    std::printf("\n");
  }
  std::printf("a window with the main window's controls, ms per phase, median of %d rounds:\n",
              rounds);
  for (const bool show_in_batch : {false, true}) {
    std::vector<double> phases[PHASES];
    for (int r = 0; r < rounds; ++r) {
      double took[PHASES];
      main_window_like(font, show_in_batch, took);
      for (int p = 0; p < PHASES; ++p) phases[p].push_back(took[p]);
    }
    std::printf("  %-30s", show_in_batch ? "made hidden, shown when placed" : "made visible");
    for (int p = 0; p < PHASES; ++p) std::printf(" %s %6.2f", PHASE_NAMES[p], median(phases[p]));
    std::printf("\n");
  }
  return 0;
}
