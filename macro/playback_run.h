#pragma once

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "app/run_state.h"
#include "macro/recorded_event.h"

class AutoClickerGUI;

namespace macro {

// What the Playback/Stop and Record/Stop keys ask for once a playback they stopped has finished
// its end steps: nothing, a new playback, or a recording.
enum class FollowUp { None, Play, Record };

// One playback's own state, shared by the thread that replays it and whoever stops it: the
// recording as it stood when the playback began, and a stop signal that cuts the wait under way
// short, so a stop is prompt however far off the next event is. The same signal wakes the wait
// when the speed changes, and the thread, finding itself not stopped, times the wait anew.
class PlaybackRun : public app::RunState {
 public:
  PlaybackRun(std::unique_ptr<platform::StopSignal> stop, std::vector<RecordedEvent> events)
      : RunState(std::move(stop)), events_(std::move(events)) {}

  const std::vector<RecordedEvent>& events() const { return events_; }

  // The user's stop: nothing more is replayed, and no completion action follows.
  void abort() {
    aborted_.store(true);
    stop_signal().set();
  }
  // The program's end: as abort(), and the playback touches no window any more.
  void end_quietly() {
    set_quiet();
    abort();
  }
  bool aborted() const { return aborted_.load(); }
  // What follows the playback once it has finished; under the program's playback_mutex, as the
  // run's finish is, so that a follow-up asked for is either taken by the finish or refused.
  void set_follow_up(FollowUp next) { follow_up_ = next; }
  FollowUp follow_up() const { return follow_up_; }
  // The speed changed: the wait under way ends at once, to be timed again at the new speed.
  void wake() { stop_signal().set(); }

 private:
  const std::vector<RecordedEvent> events_;
  std::atomic<bool> aborted_{false};
  FollowUp follow_up_ = FollowUp::None;
};

// Any thread: the user's stop of the playback that is going, with `next` carried out on
// the interface thread once that playback has finished its end steps (a notice it waits for
// included): nothing here waits for it. A stop asked for again replaces the follow-up. False,
// with nothing done, when no playback is going.
bool abort_playback_then(AutoClickerGUI& gui, FollowUp next);

// At the program's end, on the interface thread once its event loop has returned (no box is up,
// and the wait serves every call a worker makes): ends a playback that is going at once and
// quietly (no completion action, no window touched) and waits for that playback alone to
// finish; the program's end joins its thread with the other workers. No playback starts
// afterwards.
void end_playback(AutoClickerGUI& gui);

// Any thread: the playback speed becomes `speed`, and a playback that is going plays the rest
// of its recording at it from this moment, the wait under way included.
void set_playback_speed(AutoClickerGUI& gui, double speed);

}  // namespace macro
