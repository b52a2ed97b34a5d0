#pragma once

#include <string>
#include <string_view>

namespace platform {

// The operating system's services the program uses.
class SystemServices {
 public:
  virtual ~SystemServices() = default;
  // "Windows", "Linux", ...
  virtual std::string os_name() const = 0;
  // Throws std::runtime_error when the lock can't be handed to the system.
  virtual void lock_workstation() = 0;
  // Runs the system's own `program` (a file name such as "shutdown.exe", found in the system
  // folder and nowhere else) with fixed `arguments` through the system command shell and waits
  // for it; throws when the command can't be handed to the shell. The exit status is not
  // examined.
  virtual void run_command(std::string_view program, std::string_view arguments) = 0;
  // Ends the process with the status.
  [[noreturn]] virtual void exit_process(int status) = 0;
};

}  // namespace platform
