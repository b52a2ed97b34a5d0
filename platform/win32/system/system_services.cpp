#include <windows.h>

#include <stdexcept>
#include <string>

#include "platform/win32/factories.h"
#include "platform/win32/system/system_shell.h"
#include "platform/win32/wide.h"

namespace win32 {
namespace {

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

  void run_command(std::string_view program, std::string_view arguments) override {
    run_in_system_shell(program, arguments);
  }

  [[noreturn]] void exit_process(int status) override { ExitProcess(static_cast<UINT>(status)); }
};

}  // namespace

std::unique_ptr<platform::SystemServices> make_system_services() {
  return std::make_unique<Win32SystemServices>();
}

}  // namespace win32
