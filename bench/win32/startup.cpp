// Start-up time: process start to the main window shown, for motrelle.exe and for a minimal Win32
// window program built the same way; median of several runs, as a ratio. Also the working set
// of motrelle.exe with its main window open, and the size of the exe.
//
//   bench_startup [runs]      (run from the build folder, beside motrelle.exe)
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Launch {
  double ms = -1;
  SIZE_T working_set = 0;
};

std::wstring beside_me(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  return dir + name;
}

double now_ms() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Starts the program and polls for its visible window with the given title.
Launch launch(const std::wstring& exe, const wchar_t* title) {
  Launch result;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring cmd = L"\"" + exe + L"\"";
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
};

Series measure(const std::wstring& exe, const wchar_t* title, int runs) {
  Series s;
  for (int i = 0; i < runs; ++i) {
    Launch l = launch(exe, title);
    if (l.ms >= 0) s.ms.push_back(l.ms);
    s.working_set = std::max(s.working_set, l.working_set);
  }
  return s;
}

long long file_size(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
  return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const std::wstring motrelle = beside_me(L"motrelle.exe");
  const std::wstring minimal = beside_me(L"bench_minimal_window.exe");
  // Alternate the two so a slow moment of the machine hits both alike.
  Series ours, base;
  for (int i = 0; i < runs; ++i) {
    Series a = measure(motrelle, L"Motrelle v1.0.0", 1);
    Series b = measure(minimal, L"Minimal Window", 1);
    ours.ms.insert(ours.ms.end(), a.ms.begin(), a.ms.end());
    base.ms.insert(base.ms.end(), b.ms.begin(), b.ms.end());
    ours.working_set = std::max(ours.working_set, a.working_set);
    base.working_set = std::max(base.working_set, b.working_set);
  }
  const double m_ours = median(ours.ms);
  const double m_base = median(base.ms);
  std::printf("start-up to main window shown, median of %d runs:\n", runs);
  std::printf("  motrelle.exe        %8.1f ms (%zu runs ok)\n", m_ours, ours.ms.size());
  std::printf("  minimal window      %8.1f ms (%zu runs ok)\n", m_base, base.ms.size());
  if (m_ours > 0 && m_base > 0) std::printf("  ratio               %8.2f\n", m_ours / m_base);
  std::printf("working set with the main window open: %.1f MiB (minimal window %.1f MiB)\n",
              static_cast<double>(ours.working_set) / 1048576.0,
              static_cast<double>(base.working_set) / 1048576.0);
  std::printf("motrelle.exe size: %lld bytes\n", file_size(motrelle));
  return ours.ms.empty() ? 1 : 0;
}
