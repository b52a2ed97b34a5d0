// Start-up time: process start to the main window shown, for motrelle.exe and for a minimal Win32
// window program built the same way; median of several runs, as a ratio. Also the working set
// of motrelle.exe with its main window open, the number of its child windows, and the size of
// the exe. Then where the difference goes: the minimal window with the program's ingredients
// added one at a time (bench/win32/minimal_window.cpp), with the main window's child windows
// class by class and, last, as many idle threads more than the minimal window as the program
// runs at rest.
//
//   bench_startup [runs]      (run from the build folder, beside motrelle.exe)
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>
// tlhelp32.h too.
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/win32/beside_me.h"

namespace {

struct Launch {
  double ms = -1;
  SIZE_T working_set = 0;
  int children = 0;
  int threads = 0;
};

int threads_of(DWORD process) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == process) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

BOOL CALLBACK count_child(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

double now_ms() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Starts the program with `arguments` and polls for its visible window with the given title.
Launch launch(const std::wstring& exe, const std::wstring& arguments, const wchar_t* title) {
  Launch result;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + exe + L"\" " + arguments;
  const double start = now_ms();
  if (!CreateProcessW(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::fprintf(stderr, "cannot start %ls (error %lu)\n", exe.c_str(), GetLastError());
    return result;
  }
  HWND hwnd = nullptr;
  while (now_ms() - start < 20000) {
    hwnd = FindWindowW(nullptr, title);
    if (hwnd && IsWindowVisible(hwnd)) break;
    Sleep(0);
  }
  if (hwnd) {
    result.ms = now_ms() - start;
    Sleep(500);  // let it settle before reading the working set
    EnumChildWindows(hwnd, count_child, reinterpret_cast<LPARAM>(&result.children));
    result.threads = threads_of(pi.dwProcessId);
    PROCESS_MEMORY_COUNTERS pmc{};
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc))
      result.working_set = pmc.WorkingSetSize;
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
  }
  if (WaitForSingleObject(pi.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return result;
}

double median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Series {
  std::vector<double> ms;
  SIZE_T working_set = 0;
  int children = 0;
  int threads = 0;
  void add(const Launch& l) {
    if (l.ms >= 0) ms.push_back(l.ms);
    working_set = std::max(working_set, l.working_set);
    children = std::max(children, l.children);
    threads = std::max(threads, l.threads);
  }
};

double mib(SIZE_T bytes) { return static_cast<double>(bytes) / 1048576.0; }

constexpr const char* PART_NAMES[] = {
    "minimal window",   "+ manifest: common controls v6, theme, DPI",
    "+ COM and oleacc", "+ fonts",
    "+ icons",          "+ child windows",
    "+ idle threads"};
constexpr int PARTS = 7;

// The parts one after another in each round, so that a slow moment of the machine hits all.
void measure_parts(const std::wstring& exe, int threads, int runs) {
  Series parts[PARTS];
  const std::wstring counts = L" " + std::to_wstring(threads);
  for (int i = 0; i < runs; ++i) {
    for (int level = 0; level < PARTS; ++level) {
      parts[level].add(launch(exe, std::to_wstring(level) + counts, L"Minimal Window"));
    }
  }
  std::printf(
      "where it goes: the minimal window with the program's parts added in turn, "
      "median of %d runs:\n",
      runs);
  double before = 0;
  for (int level = 0; level < PARTS; ++level) {
    const double m = median(parts[level].ms);
    std::printf("  %-44s %8.1f ms (%+7.1f)  working set %5.1f MiB\n", PART_NAMES[level], m,
                level ? m - before : 0.0, mib(parts[level].working_set));
    before = m;
  }
  std::printf("  (with the main window's child windows, class by class, then %d idle threads)\n",
              threads);
}

long long file_size(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::wstring motrelle = bench::beside_me(L"motrelle.exe");
  const std::wstring minimal = bench::beside_me(L"bench_minimal_window.exe");
  // Alternate the two so a slow moment of the machine hits both alike.
  Series ours, base;
  for (int i = 0; i < runs; ++i) {
    ours.add(launch(motrelle, L"", L"Motrelle v1.0.0"));
    base.add(launch(minimal, L"", L"Minimal Window"));
  }
  const double m_ours = median(ours.ms);
  const double m_base = median(base.ms);
  std::printf("start-up to main window shown, median of %d runs:\n", runs);
  std::printf("  motrelle.exe        %8.1f ms (%zu runs ok)\n", m_ours, ours.ms.size());
  std::printf("  minimal window      %8.1f ms (%zu runs ok)\n", m_base, base.ms.size());
  if (m_ours > 0 && m_base > 0) std::printf("  ratio               %8.2f\n", m_ours / m_base);
  std::printf("working set with the main window open: %.1f MiB (minimal window %.1f MiB)\n",
              mib(ours.working_set), mib(base.working_set));
  if (base.working_set > 0) {
    std::printf("  ratio               %8.2f\n", mib(ours.working_set) / mib(base.working_set));
  }
  std::printf("the main window's child windows: %d\n", ours.children);
  std::printf("threads at rest: %d (minimal window %d)\n", ours.threads, base.threads);
  std::printf("motrelle.exe size: %lld bytes\n", file_size(motrelle));
  measure_parts(minimal, std::max(0, ours.threads - base.threads), runs);
  return ours.ms.empty() ? 1 : 0;
}
