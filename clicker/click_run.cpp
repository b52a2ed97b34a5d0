#include "clicker/click_run.h"

namespace clicker {

void ClickRun::end(bool quiet) {
  {
    std::lock_guard lock(click_mutex_);
    if (quiet) set_quiet();
    active_.store(false);
    stop_signal().set();
  }
  first_click_.open();
}

bool ClickRun::click_if_active(const std::function<void()>& click) {
  // Also when the click throws: whoever waits for it learns of the failure from the run.
  struct Over {
    ClickRun& run;
    ~Over() { run.first_click_.open(); }
  } over{*this};
  std::lock_guard lock(click_mutex_);
  if (!active_.load()) return false;
  click();
  return true;
}

}  // namespace clicker
