#include "clicker/click_run.h"

namespace clicker {

void ClickRun::end(bool quiet) {
  std::lock_guard lock(click_mutex_);
  if (quiet) set_quiet();
  active_.store(false);
  stop_signal().set();
}

bool ClickRun::click_if_active(const std::function<void()>& click) {
  std::lock_guard lock(click_mutex_);
  if (!active_.load()) return false;
  click();
  return true;
}

}  // namespace clicker
