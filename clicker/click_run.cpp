#include "clicker/click_run.h"

#include <utility>

namespace clicker {

ClickRun::ClickRun(std::unique_ptr<platform::StopSignal> stop) : stop_(std::move(stop)) {}

void ClickRun::end(bool quiet) {
  std::lock_guard lock(click_mutex_);
  if (quiet) quiet_.store(true);
  active_.store(false);
  stop_->set();
}

bool ClickRun::click_if_active(const std::function<void()>& click) {
  std::lock_guard lock(click_mutex_);
  if (!active_.load()) return false;
  click();
  return true;
}

void ClickRun::mark_finished() {
  {
    std::lock_guard lock(finish_mutex_);
    finished_.store(true);
  }
  finished_changed_.notify_all();
}

void ClickRun::wait_finished() {
  std::unique_lock lock(finish_mutex_);
  finished_changed_.wait(lock, [this] { return finished_.load(); });
}

}  // namespace clicker
