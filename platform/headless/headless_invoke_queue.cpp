#include "platform/headless/headless_invoke_queue.h"

#include <utility>

#include "ui/toolkit/backend.h"

namespace headless {

void InvokeQueue::invoke(const std::function<void()>& fn) {
  if (on_ui_thread()) {
    if (is_shut_down()) throw ui::LoopEnded();
    fn();
    return;
  }
  auto task = std::make_shared<Task>();
  task->fn = &fn;  // the caller waits below until the task is done or ended
  std::unique_lock lock(mutex_);
  if (shut_) throw ui::LoopEnded();
  tasks_.push_back(task);
  ui_wakeup_.notify_all();
  task_done_.wait(lock, [&] { return task->done || task->ended; });
  if (task->ended) throw ui::LoopEnded();
  // Taken out under the lock: the interface thread then never holds the exception after this
  // thread has read it, so it is freed here and not by the task's last owner over there.
  if (const std::exception_ptr error = std::exchange(task->error, nullptr)) {
    std::rethrow_exception(error);
  }
}

void InvokeQueue::post(std::function<void()> fn) {
  auto task = std::make_shared<Task>();
  task->posted = std::move(fn);
  task->fn = &task->posted;
  const std::lock_guard lock(mutex_);
  if (shut_) return;
  tasks_.push_back(std::move(task));
  ui_wakeup_.notify_all();
}

// Each call runs outside the lock, so that it may itself invoke or wait. The calls are taken
// one at a time, as the Win32 backend takes them: a call that waits serving invokes (a stop
// waiting for a playback) serves the ones queued after it, which a batch taken out of the queue
// beforehand would hide from it while the thread it waits for waits for one of them. No more
// calls are taken than were queued when it began, so that a call that posts another ends.
bool InvokeQueue::serve() {
  std::size_t due = 0;
  {
    const std::lock_guard lock(mutex_);
    due = tasks_.size();
  }
  bool any = false;
  for (; due > 0; --due) {
    std::shared_ptr<Task> task;
    {
      const std::lock_guard lock(mutex_);
      if (tasks_.empty()) break;  // a nested serve() took the rest
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    any = true;
    // A call before this one may have shut the interface down: the rest are not served.
    const bool served = !is_shut_down();
    if (served) {
      try {
        (*task->fn)();
      } catch (...) {
        task->error = std::current_exception();
      }
    }
    const std::lock_guard lock(mutex_);
    (served ? task->done : task->ended) = true;
    task_done_.notify_all();
  }
  return any;
}

void InvokeQueue::wait_for_work(std::chrono::steady_clock::time_point until) {
  std::unique_lock lock(mutex_);
  const auto ready = [&] { return !tasks_.empty() || woken_; };
  if (until == std::chrono::steady_clock::time_point::max()) {
    ui_wakeup_.wait(lock, ready);
  } else {
    ui_wakeup_.wait_until(lock, until, ready);
  }
  woken_ = false;
}

void InvokeQueue::wake() {
  const std::lock_guard lock(mutex_);
  woken_ = true;
  ui_wakeup_.notify_all();
}

void InvokeQueue::shut_down() {
  const std::lock_guard lock(mutex_);
  shut_ = true;
  for (const auto& task : tasks_) task->ended = true;
  tasks_.clear();
  task_done_.notify_all();
  ui_wakeup_.notify_all();
}

void InvokeQueue::reopen() {
  const std::lock_guard lock(mutex_);
  shut_ = false;
}

bool InvokeQueue::is_shut_down() const {
  const std::lock_guard lock(mutex_);
  return shut_;
}

std::size_t InvokeQueue::queued() const {
  const std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace headless
