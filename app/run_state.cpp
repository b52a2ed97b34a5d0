#include "app/run_state.h"

#include <utility>

namespace app {

RunState::RunState(std::unique_ptr<platform::StopSignal> stop) : stop_(std::move(stop)) {}

void RunState::mark_finished() {
  {
    std::lock_guard lock(finish_mutex_);
    finished_.store(true);
  }
  finished_changed_.notify_all();
}

void RunState::wait_finished() {
  std::unique_lock lock(finish_mutex_);
  finished_changed_.wait(lock, [this] { return finished_.load(); });
}

}  // namespace app
