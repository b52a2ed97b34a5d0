#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/factories.h"
#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace win32 {
namespace {

// cmd.exe of the system folder.
std::wstring system_shell() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error(last_error_text("GetSystemDirectory"));
  return std::wstring(folder, n) + L"\\cmd.exe";
}

// LockWorkStation and the command shell; the results of the actions are not examined.
class Win32SystemServices : public platform::SystemServices {
 public:
  std::string os_name() const override {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return "unknown";
#pragma GCC diagnostic pop
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT ? "Windows" : "unknown";
  }

  void lock_workstation() override {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    using LockFn = BOOL(WINAPI*)();
    auto lock = user32 ? reinterpret_cast<LockFn>(
                             reinterpret_cast<void*>(GetProcAddress(user32, "LockWorkStation")))
                       : nullptr;
    if (!lock) throw std::runtime_error(last_error_text("LockWorkStation"));
    lock();
  }

  void run_command(std::string_view command_line) override {
    const std::wstring shell = system_shell();
    std::wstring line = L"\"" + shell + L"\" /c " + to_wide(command_line);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The shell is named by its full path, so neither the search path nor the environment
    // decides what runs.
    if (!CreateProcessW(shell.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, nullptr, &si, &pi)) {
      throw std::runtime_error(last_error_text("CreateProcess"));
    }
    UniqueHandle process(pi.hProcess);
    UniqueHandle thread(pi.hThread);
    // Handed over: what the command does from here, its exit status included, is its own.
    WaitForSingleObject(process.get(), INFINITE);
  }

  [[noreturn]] void exit_process(int status) override { ExitProcess(static_cast<UINT>(status)); }
};

}  // namespace

std::unique_ptr<platform::SystemServices> make_system_services() {
  return std::make_unique<Win32SystemServices>();
}

}  // namespace win32
