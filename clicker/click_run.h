#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/clock.h"

class AutoClickerGUI;

namespace clicker {

// One click run's own state. Each run has its own flag and stop signal, so a worker that is
// still finishing can never click for, stop, or take the state of a newer run. The run's thread
// belongs to the program's workers (app::Workers), which join it; the run only says when its
// worker is done.
class ClickRun {
 public:
  explicit ClickRun(std::unique_ptr<platform::StopSignal> stop);

  // True until the run is ended, by whichever side.
  bool active() const { return active_.load(); }
  // Ends the run: once this returns no click of the run begins, and its wait is over. A quiet
  // end (the program is ending) shows no message and leaves the window alone.
  void end(bool quiet = false);
  bool quiet() const { return quiet_.load(); }
  // Makes the click unless the run has ended; a concurrent end() waits for the click to go out.
  bool click_if_active(const std::function<void()>& click);
  platform::StopSignal& stop_signal() { return *stop_; }

  // Set by the worker as its very last step with the program's state.
  void mark_finished();
  bool finished() const { return finished_.load(); }
  // Blocks until the worker has marked itself finished. Any thread but the worker's own.
  void wait_finished();

 private:
  std::mutex click_mutex_;
  std::atomic<bool> active_{true};
  std::atomic<bool> quiet_{false};
  std::unique_ptr<platform::StopSignal> stop_;
  std::mutex finish_mutex_;
  std::condition_variable finished_changed_;
  std::atomic<bool> finished_{false};
};

// At the program's end, on the interface thread while it still serves the workers (before the
// toolkit shuts down): ends every run quietly and waits for their workers. No run starts
// afterwards, no message box appears and no widget is touched.
void end_all_runs(AutoClickerGUI& gui);

}  // namespace clicker
