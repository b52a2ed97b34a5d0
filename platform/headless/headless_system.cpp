#include "platform/headless/headless_system.h"

namespace headless {

void HeadlessSystem::lock_workstation() {
  std::lock_guard lock(mutex_);
  if (fail_lock_) throw std::runtime_error("LockWorkStation is not available");
  ++locks_;
}

void HeadlessSystem::run_command(std::string_view program, std::string_view arguments) {
  std::lock_guard lock(mutex_);
  if (fail_commands_) throw std::runtime_error("the command shell is not available");
  commands_.push_back(std::string(program) + " " + std::string(arguments));
}

void HeadlessSystem::fail_lock(bool on) {
  std::lock_guard lock(mutex_);
  fail_lock_ = on;
}

void HeadlessSystem::fail_commands(bool on) {
  std::lock_guard lock(mutex_);
  fail_commands_ = on;
}

int HeadlessSystem::locks() const {
  std::lock_guard lock(mutex_);
  return locks_;
}

std::vector<std::string> HeadlessSystem::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

}  // namespace headless
