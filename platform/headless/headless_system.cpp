#include "platform/headless/headless_system.h"

namespace headless {

void HeadlessSystem::lock_workstation() {
  if (fail_lock) throw std::runtime_error("LockWorkStation is not available");
  ++locks;
}

void HeadlessSystem::run_command(std::string_view command_line) {
  if (fail_commands) throw std::runtime_error("the command shell is not available");
  commands.emplace_back(command_line);
}

}  // namespace headless
