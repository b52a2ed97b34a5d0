#include <sys/utsname.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "platform/headless/headless_platform.h"

// On a system other than Windows the program only has to refuse to run: the system answers with
// its real name, and the one message box it shows goes to standard error.
namespace {

class LinuxSystem : public platform::SystemServices {
 public:
  std::string os_name() const override {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return names.sysname;
  }
  void lock_workstation() override { throw std::runtime_error("not available on this system"); }
  void run_command(std::string_view, std::string_view) override {
    throw std::runtime_error("not available on this system");
  }
  [[noreturn]] void exit_process(int status) override { std::exit(status); }
};

class StderrBackend : public headless::HeadlessBackend {
 public:
  void message_box(ui::MessageKind, std::string_view title, std::string_view text) override {
    std::cerr << title << ": " << text << '\n';
  }
};

class StdoutConsole : public platform::Console {
 public:
  void print_line(std::string_view line) override { std::cout << line << std::endl; }
};

class LocalFiles : public platform::Files {
 public:
  bool exists(const std::string& path) const override { return std::filesystem::exists(path); }
  bool is_directory(const std::string& path) const override {
    return std::filesystem::is_directory(path);
  }
  std::string current_directory() const override {
    return std::filesystem::current_path().string();
  }
  std::optional<std::string> executable_directory() const override {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return exe.parent_path().string();
  }
  std::string join(const std::string& folder, const std::string& name) const override {
    return (std::filesystem::path(folder) / name).string();
  }
};

}  // namespace

namespace platform {

Platform& native_platform() {
  static Platform p = [] {
    Platform made;
    made.toolkit = std::make_unique<StderrBackend>();
    made.system = std::make_unique<LinuxSystem>();
    made.console = std::make_unique<StdoutConsole>();
    made.files = std::make_unique<LocalFiles>();
    made.clicker = std::make_unique<headless::HeadlessClicker>();
    made.keyboard = std::make_unique<headless::HeadlessKeyboardHooks>();
    made.pointer_listeners = std::make_unique<headless::HeadlessPointerListeners>();
    made.pointer = std::make_unique<headless::HeadlessPointer>();
    made.clock = std::make_unique<headless::FakeClock>();
    return made;
  }();
  return p;
}

}  // namespace platform
