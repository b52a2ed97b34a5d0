#include <windows.h>

#include <mutex>
#include <string>

#include "platform/win32/factories.h"

namespace win32 {
namespace {

// Diagnostic lines on standard output: the handle the program was started with, or the console
// of the parent process when there is one (a GUI program has no console of its own).
class Win32Console : public platform::Console {
 public:
  void print_line(std::string_view line) override {
    std::lock_guard lock(mutex_);
    HANDLE out = output();
    if (!out) return;
    std::string text(line);
    text += "\r\n";
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  }

 private:
  HANDLE output() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if ((!out || out == INVALID_HANDLE_VALUE) && !attached_) {
      attached_ = true;
      if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (out != INVALID_HANDLE_VALUE) SetStdHandle(STD_OUTPUT_HANDLE, out);
      }
    }
    return out == INVALID_HANDLE_VALUE ? nullptr : out;
  }
  std::mutex mutex_;
  bool attached_ = false;
};

}  // namespace

std::unique_ptr<platform::Console> make_console() { return std::make_unique<Win32Console>(); }

}  // namespace win32
