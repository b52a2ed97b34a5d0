#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/clock.h"

class AutoClickerGUI;

namespace clicker {

// One click run's own state. Each run has its own flag and stop signal, so a worker that is
// still finishing can never click for, stop, or take the state of a newer run.
class ClickRun {
 public:
  explicit ClickRun(std::unique_ptr<platform::StopSignal> stop);
  ~ClickRun();  // joins a worker that nobody joined
  ClickRun(const ClickRun&) = delete;
  ClickRun& operator=(const ClickRun&) = delete;

  void start(std::function<void()> worker_body);

  // True until the run is ended, by whichever side.
  bool active() const { return active_.load(); }
  // Ends the run: once this returns no click of the run begins, and its wait is over. A quiet
  // end (the program is ending) shows no message and leaves the window alone.
  void end(bool quiet = false);
  bool quiet() const { return quiet_.load(); }
  // Makes the click unless the run has ended; a concurrent end() waits for the click to go out.
  bool click_if_active(const std::function<void()>& click);
  platform::StopSignal& stop_signal() { return *stop_; }

  // Set by the worker as its very last step.
  void mark_finished() { finished_.store(true); }
  bool finished() const { return finished_.load(); }
  // Waits for the worker's thread to end. Any thread but the worker's own.
  void join();

 private:
  std::mutex click_mutex_;
  std::atomic<bool> active_{true};
  std::atomic<bool> quiet_{false};
  std::atomic<bool> finished_{false};
  std::unique_ptr<platform::StopSignal> stop_;
  std::mutex join_mutex_;
  std::thread thread_;
};

// At the program's end, on the interface thread while it still serves the workers (before the
// toolkit shuts down): ends every run quietly, waits for the workers and joins them. No run
// starts afterwards, no message box appears and no widget is touched.
void end_all_runs(AutoClickerGUI& gui);

}  // namespace clicker
