#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace headless {

// Thrown by HeadlessSystem::exit_process, so a test sees the exit status instead of dying.
struct ExitRequested {
  int status;
};

// Records what the program asks of the system; never locks, logs off or powers anything.
class HeadlessSystem : public platform::SystemServices {
 public:
  std::string os_name() const override { return name; }
  void lock_workstation() override;
  void run_command(std::string_view command_line) override;
  [[noreturn]] void exit_process(int status) override { throw ExitRequested{status}; }

  std::string name = "Windows";
  bool fail_lock = false;
  bool fail_commands = false;
  int locks = 0;
  std::vector<std::string> commands;
};

}  // namespace headless
