#pragma once

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/system_services.h"

namespace headless {

// Thrown by HeadlessSystem::exit_process, so a test sees the exit status instead of dying.
struct ExitRequested {
  int status;
};

// Records what the program asks of the system; never locks, logs off or powers anything. The
// playback thread calls it while a test reads it: the records are safe from any thread.
class HeadlessSystem : public platform::SystemServices {
 public:
  std::string os_name() const override { return name; }
  void lock_workstation() override;
  void run_command(std::string_view program, std::string_view arguments) override;
  [[noreturn]] void exit_process(int status) override { throw ExitRequested{status}; }

  // While set, the lock or every command can't be handed to the system.
  void fail_lock(bool on);
  void fail_commands(bool on);
  int locks() const;
  // The commands that would have run, in order: the program, a space and the arguments.
  std::vector<std::string> commands() const;

  std::string name = "Windows";  // read at start-up, on the interface thread

 private:
  mutable std::mutex mutex_;
  bool fail_lock_ = false;
  bool fail_commands_ = false;
  int locks_ = 0;
  std::vector<std::string> commands_;
};

}  // namespace headless
