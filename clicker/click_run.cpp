#include "clicker/click_run.h"

namespace clicker {

void ClickRun::end(bool quiet) {
  {
    std::lock_guard lock(click_mutex_);
    if (quiet) set_quiet();
    active_.store(false);
    stop_signal().set();
  }
  first_click_over();
}

bool ClickRun::click_if_active(const std::function<void()>& click) {
  // Also when the click throws: whoever waits for it learns of the failure from the run.
  struct Over {
    ClickRun& run;
    ~Over() { run.first_click_over(); }
  } over{*this};
  std::lock_guard lock(click_mutex_);
  if (!active_.load()) return false;
  click();
  return true;
}

void ClickRun::first_click_over() {
  if (first_over_.load()) return;
  {
    std::lock_guard lock(first_mutex_);
    first_over_.store(true);
  }
  first_changed_.notify_all();
}

void ClickRun::wait_first_click() {
  std::unique_lock lock(first_mutex_);
  first_changed_.wait(lock, [this] { return first_over_.load(); });
}

}  // namespace clicker
