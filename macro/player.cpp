#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "macro/hand_watch.h"
#include "macro/main_window_minimized.h"
#include "macro/playback_repeat.h"
#include "macro/playback_run.h"
#include "macro/playback_timing.h"

// Playback of the latest recording on a thread of its own: each event at its due time, every
// press and release with its own button and every wheel turn with its delta, then the
// completion actions. A change of speed acts from the moment it is made.

namespace {

using macro::PlaybackRun;
using macro::RecordedEvent;

// One playback's walk through its recording, and the steps that end it in each way.
class Replay {
 public:
  Replay(AutoClickerGUI& gui, PlaybackRun& run) : gui_(gui), run_(run) {}

  // Replays the events, pass after pass, and runs the end steps; true when the playback
  // completed (also after stop_playback), false when it was stopped by the user or the
  // program's end, or when it was to repeat until stopped.
  bool walk() {
    gui_.playing = true;
    show_status(macro::playing_status(gui_.playback_repeat, 1));
    if (gui_.minimize_when_playing) set_minimized(true);
    hand_ = watch_for_hand();
    const bool through = replay_passes();
    hand_.reset();
    release_held();
    gui_.playing = false;
    show_status(through ? "Playback completed" : "Playback stopped");
    if (gui_.minimize_when_playing) set_minimized(false);
    return through;
  }

  // The failure path: the button let go, the error shown and dismissed, then the flag cleared
  // and the main window restored. The status keeps its text.
  void fail(const std::string& what) {
    hand_.reset();
    try {
      release_held();
    } catch (const std::exception&) {
      // The error being reported comes first; the release failing too adds nothing to it.
    }
    try {
      interface([&] {
        if (gui_.root->alive()) {
          gui_.tk.message_box(ui::MessageKind::Error, "Error", "Playback failed: " + what);
        }
      });
    } catch (const std::exception&) {
      // The interface has closed or can't show the box: nobody is left to tell.
    }
    gui_.playing = false;
    try {
      if (gui_.minimize_when_playing) set_minimized(false);
    } catch (const ui::LoopEnded&) {
    }
  }

  // The program is ending: nothing but letting go of the button.
  void end_quietly() {
    hand_.reset();
    try {
      release_held();
    } catch (const std::exception&) {
    }
    gui_.playing = false;
  }

 private:
  // With "Stop when the mouse is moved by hand" ticked, a watch on the pointer for as long as the
  // events are replayed: the hand's move stops the playback as the Playback/Stop key does. When
  // the system won't let the program listen, the playback goes on without it and says so.
  std::unique_ptr<macro::HandWatch> watch_for_hand() {
    if (!gui_.stop_when_moved_by_hand || run_.events().empty()) return nullptr;
    platform::PointerController& mouse = *gui_.mouse;
    const RecordedEvent& first = run_.events().front();
    const macro::HandWatch::Setting setting{
        .tolerance = macro::hand_tolerance(mouse.dpi_at({first.x, first.y})),
        .start = mouse.position()};
    try {
      return std::make_unique<macro::HandWatch>(*gui_.platform.pointer_listeners,
                                                *gui_.platform.clock, setting,
                                                [&run = run_] { run.abort(); });
    } catch (const std::exception& e) {
      gui_.platform.console->print_line(
          std::string("A move by hand will not stop this playback: ") + e.what());
      return nullptr;
    }
  }

  // False when the run was stopped before its last event, or stopped at all while repeating
  // until stopped. Every pass is timed from the one start, as if the recording were laid end to
  // end that many times: a late pass makes the next no later. The repeat setting is read at the
  // end of every pass, so a change acts from the next one.
  bool replay_passes() {
    const std::vector<RecordedEvent>& events = run_.events();
    if (events.empty()) return true;
    gui_.mouse->prepare_first_move(events.front().x, events.front().y);
    macro::PlaybackAnchor anchor{.recorded = 0.0, .speed = gui_.playback_speed};
    const double real_start = gui_.platform.clock->now();
    const double span = macro::pass_seconds(events.front().time, events.back().time);
    for (std::int64_t pass = 1;; ++pass) {
      if (pass > 1) show_status(macro::playing_status(gui_.playback_repeat, pass));
      const double offset = static_cast<double>(pass - 1) * span;
      if (!replay_pass(events, offset, anchor, real_start)) return false;
      release_held();
      const macro::PlaybackRepeat repeat = gui_.playback_repeat;
      if (!gui_.playing) return repeat.mode != macro::RepeatMode::UntilStopped;
      if (!macro::another_pass(repeat, pass)) return !run_.aborted();
    }
  }

  // One pass, each event due `offset` recorded seconds after its time in the first pass; false
  // when the run was stopped.
  bool replay_pass(const std::vector<RecordedEvent>& events, double offset,
                   macro::PlaybackAnchor& anchor, double real_start) {
    const double first = events.front().time;
    for (const RecordedEvent& event : events) {
      if (!gui_.playing) break;
      if (!wait_until_due(offset + (event.time - first), anchor, real_start)) return false;
      replay(event);
    }
    return !run_.aborted();
  }

  // Waits for the event recorded `event_time` seconds into the playback to fall due; false when the
  // run was stopped. The speed is read at every event and whenever it changes during the wait: the
  // wait is then woken and timed anew, the rest of the recording measured from the moment of the
  // change.
  bool wait_until_due(double event_time, macro::PlaybackAnchor& anchor, double real_start) {
    platform::Clock& clock = *gui_.platform.clock;
    platform::StopSignal& wake = run_.stop_signal();
    for (;;) {
      if (run_.aborted()) return false;
      const double elapsed = clock.now() - real_start;
      const double speed = gui_.playback_speed;
      if (speed != anchor.speed) anchor = macro::change_speed(anchor, elapsed, speed);
      const double wait = macro::wait_seconds(macro::due_seconds(anchor, event_time), elapsed);
      if (wait <= 0 || clock.wait(wait, wake)) return !run_.aborted();
      // Woken early, by a stop or a change of speed: the loop looks at both again.
      wake.reset();
    }
  }

  // Each event where it was recorded, with its own button. A move made with buttons down
  // presses each of them only when the player does not hold it yet: a second press would be a
  // new button-down for the window under the pointer, which restarts a selection or a stroke
  // and turns close presses into double clicks. A recorded press always presses, so a recorded
  // double click replays as one.
  void replay(const RecordedEvent& event) {
    platform::PointerController& mouse = *gui_.mouse;
    mouse.move_to(event.x, event.y);
    if (hand_) hand_->placed({event.x, event.y});
    switch (event.type) {
      case macro::EventKind::Move:
        for (const platform::MouseButton button : platform::MOUSE_BUTTONS) {
          if (event.button_pressed.has(button) && !held_.has(button)) press(button);
        }
        break;
      case macro::EventKind::Click:
        if (event.pressed) {
          press(event.button);
        } else {
          mouse.release(event.button);
          held_ = held_.without(event.button);
        }
        break;
      case macro::EventKind::Wheel:
        mouse.turn_wheel(event.axis, event.delta);
        break;
    }
  }

  void press(platform::MouseButton button) {
    gui_.mouse->press(button);
    held_ = held_.with(button);
  }

  // Every button the player still holds, whichever it is.
  void release_held() {
    for (const platform::MouseButton button : platform::MOUSE_BUTTONS) {
      if (!held_.has(button)) continue;
      gui_.mouse->release(button);
      held_ = held_.without(button);
    }
  }

  void show_status(const std::string& text) {
    if (!run_.quiet()) gui_.show_status(text);
  }

  void set_minimized(bool minimized) {
    if (!run_.quiet()) macro::set_main_window_minimized(gui_, minimized);
  }

  // Runs fn on the interface thread unless the program is ending.
  void interface(const std::function<void()>& fn) {
    gui_.tk.invoke([&] {
      if (!run_.quiet()) fn();
    });
  }

  AutoClickerGUI& gui_;
  PlaybackRun& run_;
  platform::ButtonSet held_;                // the buttons the player pressed and has not released
  std::unique_ptr<macro::HandWatch> hand_;  // while the events are replayed
};

// The playback thread's last step with the program's state: the run is finished, and what the
// keys asked to follow it is taken in the same step.
macro::FollowUp finish(AutoClickerGUI& gui, PlaybackRun& run) {
  std::lock_guard lock(gui.playback_mutex);
  run.mark_finished();
  return run.follow_up();
}

// Interface thread, posted by a playback that has finished.
void carry_out(AutoClickerGUI& gui, macro::FollowUp next) {
  switch (next) {
    case macro::FollowUp::None:
      return;
    case macro::FollowUp::Play:
      gui.playback();
      return;
    case macro::FollowUp::Record:
      // The Record button may have started one meanwhile: that recording goes on.
      if (!gui.recording) gui.start_recording();
      return;
  }
}

}  // namespace

void AutoClickerGUI::playback() {
  std::vector<RecordedEvent> recording = events.snapshot();
  if (recording.empty()) {
    show_status("No recorded actions to play");
    return;
  }
  {
    std::lock_guard lock(playback_mutex);
    if (playbacks_ended) return;
    if (!playback_run || playback_run->finished()) {
      // One player on the pointer at a time; it replays the recording as it stands now.
      auto run =
          std::make_shared<PlaybackRun>(platform.clock->make_stop_signal(), std::move(recording));
      workers.start([this, run] { replay(*run); });
      playback_run = std::move(run);
      return;
    }
  }
  show_status("Playback already running");
}

void AutoClickerGUI::replay(macro::PlaybackRun& run) {
  Replay player(*this, run);
  try {
    if (player.walk() && !run.aborted()) handle_completion_action();
  } catch (const ui::LoopEnded&) {
    player.end_quietly();  // the interface has closed: the program is ending
  } catch (const std::exception& e) {
    if (run.quiet()) {
      player.end_quietly();
    } else {
      player.fail(e.what());
    }
  }
  const macro::FollowUp next = finish(*this, run);
  tk.wake();
  // Dropped unrun once the interface serves no more: the program is ending.
  if (next != macro::FollowUp::None) tk.post([this, next] { carry_out(*this, next); });
}

void AutoClickerGUI::stop_playback() { playing = false; }

bool AutoClickerGUI::abort_playback() {
  return macro::abort_playback_then(*this, macro::FollowUp::None);
}

namespace macro {

bool abort_playback_then(AutoClickerGUI& gui, FollowUp next) {
  std::lock_guard lock(gui.playback_mutex);
  if (!gui.playback_run || gui.playback_run->finished()) return false;
  gui.playback_run->set_follow_up(next);
  gui.playback_run->abort();
  return true;
}

void end_playback(AutoClickerGUI& gui) {
  std::shared_ptr<PlaybackRun> run;
  {
    std::lock_guard lock(gui.playback_mutex);
    gui.playbacks_ended = true;
    run = gui.playback_run;
  }
  if (!run) return;
  run->end_quietly();
  gui.tk.wait_serving_invokes([&run] { return run->finished(); });
}

void set_playback_speed(AutoClickerGUI& gui, double speed) {
  if (gui.playback_speed.exchange(speed) == speed) return;  // a slider's move within a tenth
  std::lock_guard lock(gui.playback_mutex);
  if (gui.playback_run && !gui.playback_run->finished()) gui.playback_run->wake();
}

}  // namespace macro
