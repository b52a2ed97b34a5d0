#include "clicker/click_run.h"

#include <utility>

namespace clicker {

ClickRun::ClickRun(std::unique_ptr<platform::StopSignal> stop) : stop_(std::move(stop)) {}

ClickRun::~ClickRun() {
  end(true);
  std::lock_guard lock(join_mutex_);
  if (!thread_.joinable()) return;
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();  // the worker let go of the last handle: it is returning already
  } else {
    thread_.join();
  }
}

void ClickRun::start(std::function<void()> worker_body) {
  std::lock_guard lock(join_mutex_);
  thread_ = std::thread(std::move(worker_body));
}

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

void ClickRun::join() {
  std::lock_guard lock(join_mutex_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace clicker
