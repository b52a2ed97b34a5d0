// How soon the hand's move stops a playback, timed inside one process.
//
//   bench_hand_stop [TRIALS]      (with hand_stop.sh, which moves the pointer by xdotool)
//
// Runs the program's own application object on the Win32 platform with a receiver window at
// (100, 100), 1000 x 600 under the pointer. The recording, filled in directly, is a drag: a
// left-button press, then 150 moves 10 ms apart (100 Hz) with the button held. For each trial
// the recording is played, and 300 to 500 ms into it the benchmark prints "hand X Y": the
// script moves the pointer there with xdotool, far from the playback's path, in turn to the
// bottom left and the top right of the screen. A listener of its
// own (beside the playback's watch on the hand) stamps every input the program did not inject:
//   - xdotool: from the "hand" line to the hand's move reaching the listener (the script's read,
//     xdotool's start and the display's delivery: what the hand's move costs before we see it);
//   - ours: from the hand's move reaching the listener to the last replayed event's SendInput
//     returning (0 when none came after it), the number of events replayed after it, and to the
//     held button's release;
//   - what else reached the hook during the playback: input not ours before the hand's move,
//     and its distance from the place the player had put the pointer last (under Wine, the
//     display's reports of where its own pointer is).
// TRIALS trials (default 40) with "Stop when the mouse is moved by hand" ticked, then 3 with it
// unticked (the playback as it was before: it plays on to its end).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/arguments.h"
#include "bench/figures.h"
#include "bench/win32/script.h"
#include "macro/hand_move.h"
#include "macro/playback_run.h"
#include "platform/win32/factories.h"
#include "platform/win32/pointer/win32_pointer_controller.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

using bench::now_ms;
using bench::Spread;
using bench::spread;

struct Sent {
  bool release;  // the end step's release; everything else is a replayed event
  double at;     // when SendInput returned
  int x, y;      // a move's place
};

struct Foreign {
  bool move;
  int x, y;
  double at;
};

bench::Times<Sent> sent;
bench::Times<Foreign> foreign;

// The program's pointer controller, stamping each call as it returns.
class TimedPointer : public platform::PointerController {
 public:
  void move_to(int x, int y) override {
    real_.move_to(x, y);
    sent.add({false, now_ms(), x, y});
  }
  void press(platform::MouseButton button) override {
    real_.press(button);
    sent.add({false, now_ms(), -1, -1});
  }
  void release(platform::MouseButton button) override {
    real_.release(button);
    sent.add({true, now_ms(), -1, -1});
  }
  void turn_wheel(platform::WheelAxis axis, int delta) override {
    real_.turn_wheel(axis, delta);
    sent.add({false, now_ms(), -1, -1});
  }
  void prepare_first_move(int x, int y) override { real_.prepare_first_move(x, y); }
  std::optional<platform::ScreenPoint> position() override { return real_.position(); }
  int dpi_at(platform::ScreenPoint at) override { return real_.dpi_at(at); }

 private:
  win32::Win32PointerController real_;
};

constexpr RECT RECEIVER{100, 100, 1100, 700};
constexpr int MOVES = 150;

std::vector<macro::RecordedEvent> recording() {
  using macro::RecordedEvent;
  const platform::ButtonSet left{platform::MouseButton::Left};
  std::vector<RecordedEvent> events{RecordedEvent::click(200, 200, 50.0, true)};
  for (int i = 1; i <= MOVES; ++i) {
    events.push_back(
        RecordedEvent::move(200 + (i * 5) % 800, 200 + (i * 3) % 400, 50.0 + i * 0.01, left));
  }
  return events;
}

struct Trial {
  double to_hook = 0;         // the "hand" line to the listener's stamp
  double to_last = 0;         // the hand's stamp to the last replayed event (0 when none after)
  double to_release = -1;     // the hand's stamp to the release; -1 when none
  int after = 0;              // replayed events after the hand's stamp
  bool seen = false;          // the hand's move reached the listener
  std::vector<double> other;  // distances of the other input's moves from the last place
  int other_buttons = 0;
};

Trial measure(double said_at, int hx, int hy, const std::vector<Sent>& out,
              const std::vector<Foreign>& in) {
  Trial t;
  const auto hand = std::find_if(in.begin(), in.end(), [&](const Foreign& f) {
    return f.move && f.x == hx && f.y == hy && f.at >= said_at;
  });
  for (auto f = in.begin(); f != hand; ++f) {
    if (!f->move) {
      ++t.other_buttons;
      continue;
    }
    // The last place before it.
    const Sent* last = nullptr;
    for (const Sent& s : out) {
      if (s.at <= f->at && s.x >= 0) last = &s;
    }
    if (last) t.other.push_back(std::hypot(f->x - last->x, f->y - last->y));
  }
  if (hand == in.end()) return t;
  t.seen = true;
  t.to_hook = hand->at - said_at;
  for (const Sent& s : out) {
    if (s.at <= hand->at) continue;
    if (s.release) {
      if (t.to_release < 0) t.to_release = s.at - hand->at;
    } else {
      ++t.after;
      t.to_last = s.at - hand->at;
    }
  }
  return t;
}

struct Series {
  std::vector<double> to_hook, to_last, to_release, others;
  int trials = 0, seen = 0, max_after = 0, other_buttons = 0, released = 0;
  void add(const Trial& t) {
    ++trials;
    other_buttons += t.other_buttons;
    others.insert(others.end(), t.other.begin(), t.other.end());
    if (!t.seen) return;
    ++seen;
    to_hook.push_back(t.to_hook);
    to_last.push_back(t.to_last);
    if (t.to_release >= 0) {
      to_release.push_back(t.to_release);
      ++released;
    }
    max_after = std::max(max_after, t.after);
  }
};

void print(const char* who, const Spread& s) {
  std::printf("  %-44s n %4zu  p50 %8.3f  p99 %8.3f  max %8.3f ms\n", who, s.n, s.p50, s.p99,
              s.max);
}

void report(const char* what, const Series& s, int tolerance) {
  std::printf("%s: %d trials, the hand's move seen in %d\n", what, s.trials, s.seen);
  print("xdotool: the \"hand\" line to the hook", spread(s.to_hook));
  print("ours: the hand's move to the last replayed event", spread(s.to_last));
  print("ours: the hand's move to the button's release", spread(s.to_release));
  std::printf("  events replayed after the hand's move: at most %d; button released in %d\n",
              s.max_after, s.released);
  const auto distant =
      std::count_if(s.others.begin(), s.others.end(), [&](double d) { return d > tolerance; });
  std::printf(
      "  other input not ours before the hand: %zu moves (%td of them over %d px from the last "
      "place), %d button events\n",
      s.others.size(), distant, tolerance, s.other_buttons);
  print("  their distance from the last place (px)", spread(s.others));
}

// One trial: the playback, the "hand" line 300 to 500 ms into it, the figures once it has ended
// (or, unticked, once it has played to its end).
void add_trial(bench::Script& script, AutoClickerGUI& gui, Series& series, bool ticked, int k) {
  struct State {
    double started = 0, said = 0, over = 0;
    int hx = 0, hy = 0;
  };
  const auto state = std::make_shared<State>();
  script.then([&gui, state, ticked] {
    sent.take();
    foreign.take();
    gui.stop_when_moved_by_hand = ticked;
    gui.playback();
    state->started = now_ms();
    return true;
  });
  script.then([state, k] {
    if (now_ms() - state->started < 300 + (k * 37) % 200) return false;
    // Outside the receiver and far from the path, and far from where the hand left the
    // pointer in the trial before: a move back to the pointer's place at the playback's start
    // is taken for the display's own report of it, not for the hand.
    state->hx = k % 2 ? 1200 - k % 7 : 20 + k % 7;
    state->hy = k % 2 ? 40 + k % 5 : 740 + k % 5;
    state->said = now_ms();
    std::printf("hand %d %d\n", state->hx, state->hy);
    std::fflush(stdout);
    return true;
  });
  script.then([&gui, &series, state] {
    if (!gui.playback_run || !gui.playback_run->finished()) return false;
    if (state->over == 0) state->over = now_ms();
    if (now_ms() - state->over < 200 && now_ms() - state->said < 1000) return false;
    series.add(measure(state->said, state->hx, state->hy, sent.take(), foreign.take()));
    return true;
  });
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = bench::count_argument(argc, argv, 40);
  const receiver::ReceiverWindow receiver(RECEIVER, [](const receiver::Event&) {});
  platform::Platform platform = win32::make_platform();
  platform.pointer = std::make_unique<TimedPointer>();
  const int tolerance = macro::hand_tolerance(platform.pointer->dpi_at({200, 200}));
  const auto probe =
      platform.pointer_listeners->start({.on_move =
                                             [](int x, int y) {
                                               foreign.add({true, x, y, now_ms()});
                                             },
                                         .on_click =
                                             [](int x, int y, platform::MouseButton, bool) {
                                               foreign.add({false, x, y, now_ms()});
                                             }});
  Series ticked, unticked;
  {
    AutoClickerGUI gui(platform);
    gui.show_balloon_tip = false;
    for (const auto& e : recording()) gui.events.append(e);
    bench::Script script(*gui.root);
    const double start = now_ms();
    script.then([start] { return now_ms() - start > 1000; });  // let the windows settle
    for (int k = 0; k < trials; ++k) add_trial(script, gui, ticked, true, k);
    for (int k = 0; k < 3; ++k) add_trial(script, gui, unticked, false, k);
    script.then([&gui] {
      gui.root->destroy();
      return true;
    });
    script.go();
    gui.run();
  }
  std::printf(
      "hand stop, a drag of %d moves at 100 Hz, the hand's xdotool move 300 to 500 ms "
      "in (tolerance %d px):\n",
      MOVES, tolerance);
  report("ticked (after)", ticked, tolerance);
  report("unticked (before: no stop by hand)", unticked, tolerance);
  bench::write_samples("hand_stop_to_last", ticked.to_last);
  bench::write_samples("hand_stop_xdotool_to_hook", ticked.to_hook);
  return 0;
}
