#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The headless interface thread's inbox: calls from other threads wait in it until the interface
// thread serves them, and all of them end unserved once the interface has shut down.
namespace headless {

class InvokeQueue {
 public:
  explicit InvokeQueue(std::thread::id ui_thread) : ui_thread_(ui_thread) {}

  // Runs fn on the interface thread (at once when called there) and waits for it; rethrows its
  // exception. Throws ui::LoopEnded on every thread once shut_down() has run.
  void invoke(const std::function<void()>& fn);
  // Any thread: queues fn to run with the calls, in order, and returns at once; dropped once
  // shut_down() has run. An exception from fn is lost: wrap it (HeadlessBackend::post does).
  void post(std::function<void()> fn);
  bool on_ui_thread() const { return std::this_thread::get_id() == ui_thread_; }

  // Interface thread: runs the calls queued so far; true when there was any.
  bool serve();
  // Interface thread: returns once a call is queued, wake() was called or `until` has passed.
  void wait_for_work(
      std::chrono::steady_clock::time_point until = std::chrono::steady_clock::time_point::max());
  // Any thread: ends one wait_for_work.
  void wake();

  // Calls waiting now and later end with ui::LoopEnded, until reopen().
  void shut_down();
  void reopen();
  bool is_shut_down() const;
  std::size_t queued() const;

 private:
  struct Task {
    const std::function<void()>* fn;
    std::function<void()> posted;  // a post()'s own function, which fn then points to
    std::exception_ptr error;
    bool done = false;
    bool ended = false;
  };

  const std::thread::id ui_thread_;
  mutable std::mutex mutex_;
  std::condition_variable ui_wakeup_;  // a queued call, or wake(), for the interface thread
  std::condition_variable task_done_;  // for threads waiting in invoke()
  std::deque<std::shared_ptr<Task>> tasks_;
  bool shut_ = false;
  bool woken_ = false;
};

}  // namespace headless
