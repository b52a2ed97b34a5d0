#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "app/run_state.h"
#include "platform/latch.h"

class AutoClickerGUI;

namespace clicker {

// One click run's own state. Each run has its own flag and stop signal, so a worker that is
// still finishing can never click for, stop, or take the state of a newer run.
class ClickRun : public app::RunState {
 public:
  using RunState::RunState;

  // True until the run is ended, by whichever side.
  bool active() const { return active_.load(); }
  // Ends the run: once this returns no click of the run begins, and its wait is over. A quiet
  // end (the program is ending) shows no message and leaves the window alone.
  void end(bool quiet = false);
  // Makes the click unless the run has ended; a concurrent end() waits for the click to go out.
  bool click_if_active(const std::function<void()>& click);
  // Returns once the run's first click has gone out or failed, or the run has ended. Not on the
  // run's own thread.
  void wait_first_click() { first_click_.wait(); }

 private:
  std::mutex click_mutex_;
  std::atomic<bool> active_{true};
  platform::Latch first_click_;  // the first click is out or failed, or the run has ended
};

// At the program's end, on the interface thread while it still serves the workers (before the
// toolkit shuts down): ends every run quietly and waits for their workers. No run starts
// afterwards, no message box appears and no widget is touched.
void end_all_runs(AutoClickerGUI& gui);

}  // namespace clicker
