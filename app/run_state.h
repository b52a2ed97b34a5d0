#pragma once

#include <atomic>
#include <memory>

#include "platform/clock.h"
#include "platform/latch.h"

namespace app {

// What a piece of work that runs for a while (a click run, a playback) shares with whoever ends
// it: a stop signal that cuts its wait under way short, whether it was ended quietly (the
// program is ending: no message, no window touched), and whether its thread has done with the
// program's state. The thread itself belongs to the program's workers, which join it.
class RunState {
 public:
  explicit RunState(std::unique_ptr<platform::StopSignal> stop);

  platform::StopSignal& stop_signal() { return *stop_; }
  bool quiet() const { return quiet_.load(); }

  // Set by the run's thread as its very last step with the program's state.
  void mark_finished() { finished_.open(); }
  bool finished() const { return finished_.is_open(); }
  // Blocks until the run's thread has marked itself finished. Any thread but that one.
  void wait_finished() { finished_.wait(); }

 protected:
  void set_quiet() { quiet_.store(true); }

 private:
  std::unique_ptr<platform::StopSignal> stop_;
  std::atomic<bool> quiet_{false};
  platform::Latch finished_;
};

}  // namespace app
