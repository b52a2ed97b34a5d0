// Playback fidelity of the real player, timed inside one process.
//
//   bench_playback_fidelity [MOVES] [--xdotool]
//
// Runs the program's own application object on the Win32 platform with a topmost receiver
// window at (100, 100), 1000 x 600. The recording, filled in directly, holds MOVES moves
// (default 2000) 10 ms apart (100 Hz) inside the receiver, with a drag (press, moves with the
// button down, release) every 200 moves, by each of the five buttons in turn, and a wheel turn
// every 50 moves (vertical and horizontal, one or two notches). It is replayed at 1x and at 10x.
// For each event:
//   - sender: when the player called move_to for it (its own lateness, before SendInput) and
//     when our SendInput call for its move returned, against its due time;
//   - receiver: when the receiver got its WM_MOUSEMOVE (moves to a new pixel), its button
//     message (presses and releases) or its wheel message, matched in order; a window
//     coalesces the moves it has not read yet, so at 10x some moves never reach it as messages;
//     those count as not matched;
// as p50, p99 and max lateness; the drift (lateness of the last event less that of the first);
// the share of moves that arrived at exactly the recorded pixel; the presses and releases the
// receiver got against those recorded, and how many came with their own button at the recorded
// pixel; the wheel turns, and how many came with their delta at the recorded pixel; and the
// playback's duration (first call to the last SendInput's return) against the last due time.
// The playback's start is taken as the moment its first move was called (due at once).
// With --xdotool it then prints "xdotool ready" and the path as "path X Y" lines, and times the
// same receiver while `xdotool mousemove X Y sleep 0.01 ...` drives it (playback_fidelity.sh).
// Each of xdotool's steps takes its sleep and then some, so its lateness grows along the path:
// it is shown again against a straight line fitted through it, ours at 1x beside it likewise.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/arguments.h"
#include "bench/figures.h"
#include "bench/win32/script.h"
#include "macro/playback_run.h"
#include "platform/win32/factories.h"
#include "platform/win32/pointer/win32_pointer_controller.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

using bench::now_ms;
using bench::Spread;
using bench::spread;

enum class Kind { Move, Press, Release, Wheel };

struct Stamp {
  Kind kind;
  int x, y;
  double at;       // ms on the performance counter
  double entered;  // sender only: when the call began
  int which =
      0;  // the button of a press or release, or the wheel turn's delta (horizontal: +1000000)
};

constexpr int HORIZONTAL = 1'000'000;

bench::Times<Stamp> sent;      // our SendInput calls returning
bench::Times<Stamp> received;  // the receiver's pointer messages

// The program's pointer controller, stamping each call as it returns.
class TimedPointer : public platform::PointerController {
 public:
  void move_to(int x, int y) override {
    const double entered = now_ms();
    real_.move_to(x, y);
    sent.add({Kind::Move, x, y, now_ms(), entered});
  }
  void press(platform::MouseButton button) override {
    const double entered = now_ms();
    real_.press(button);
    sent.add({Kind::Press, 0, 0, now_ms(), entered});
  }
  void release(platform::MouseButton button) override {
    const double entered = now_ms();
    real_.release(button);
    sent.add({Kind::Release, 0, 0, now_ms(), entered});
  }
  void turn_wheel(platform::WheelAxis axis, int delta) override {
    const double entered = now_ms();
    real_.turn_wheel(axis, delta);
    sent.add({Kind::Wheel, 0, 0, now_ms(), entered});
  }
  void prepare_first_move(int x, int y) override { real_.prepare_first_move(x, y); }

 private:
  win32::Win32PointerController real_;
};

constexpr RECT RECEIVER{100, 100, 1100, 700};

// Every move (untagged too: under Wine the display's echo of a warp may take our move's place),
// every button's presses and releases, and the wheel turns, with where they came.
void on_received(const receiver::Event& e) {
  switch (e.kind) {
    case receiver::Kind::Move:
      received.add({Kind::Move, e.at.x, e.at.y, e.ms, 0});
      break;
    case receiver::Kind::Down:
    case receiver::Kind::Up:
      received.add({e.kind == receiver::Kind::Down ? Kind::Press : Kind::Release, e.at.x, e.at.y,
                    e.ms, 0, static_cast<int>(e.button)});
      break;
    case receiver::Kind::Wheel:
      received.add(
          {Kind::Wheel, e.at.x, e.at.y, e.ms, 0, e.delta + (e.horizontal ? HORIZONTAL : 0)});
      break;
  }
}

// MOVES moves at 100 Hz over the receiver, consecutive ones on different pixels, with a drag of
// 30 moves every 200, by each button in turn, and a wheel turn every 50 moves where the pointer
// is.
std::vector<macro::RecordedEvent> recording(int moves) {
  using macro::RecordedEvent;
  std::vector<RecordedEvent> events;
  platform::ButtonSet down;
  platform::MouseButton button = platform::MouseButton::Left;
  for (int i = 0; i < moves; ++i) {
    const double t = 50.0 + i * 0.01;
    const int x = 150 + (i * 7) % 900;
    const int y = 150 + (i * 3) % 500;
    if (i % 200 == 100) {
      button = platform::MOUSE_BUTTONS[(i / 200) % 5];
      events.push_back(RecordedEvent::click(x, y, t, true, button));
      down = {button};
    }
    if (!down.empty() && i % 200 == 130) {
      events.push_back(RecordedEvent::click(x, y, t, false, button));
      down = {};
    }
    events.push_back(RecordedEvent::move(x, y, t + 0.001, down));
    if (i % 50 == 25) {
      const int turn = i / 50;
      const auto axis = turn % 2 ? platform::WheelAxis::Horizontal : platform::WheelAxis::Vertical;
      events.push_back(RecordedEvent::wheel(x, y, t + 0.005, axis, (turn % 3 ? -120 : 240)));
    }
  }
  if (!down.empty()) {
    events.push_back(RecordedEvent::click(1050, 650, 50.0 + moves * 0.01, false, button));
  }
  return events;
}

// The drift only for the series that have one (lateness in event order).
void print(const char* who, const Spread& s, std::optional<double> drift = std::nullopt) {
  std::printf("  %-26s n %5zu  p50 %8.3f  p99 %8.3f  max %8.3f", who, s.n, s.p50, s.p99, s.max);
  if (drift) std::printf("  drift %8.3f", *drift);
  std::printf(" ms\n");
}

// What each event should have caused: its move (and press, release or wheel turn), with its
// due time.
struct Expected {
  Kind kind;
  int x, y;
  double due;     // ms after the playback's start
  int which = 0;  // as in Stamp
};

std::vector<Expected> expected_of(const std::vector<macro::RecordedEvent>& events, double speed) {
  std::vector<Expected> out;
  for (const auto& e : events) {
    const double due = (e.time - events.front().time) / speed * 1000.0;
    out.push_back({Kind::Move, e.x, e.y, due});
    if (e.type == macro::EventKind::Click) {
      out.push_back(
          {e.pressed ? Kind::Press : Kind::Release, e.x, e.y, due, static_cast<int>(e.button)});
    }
    if (e.type == macro::EventKind::Wheel) {
      out.push_back({Kind::Wheel, e.x, e.y, due,
                     e.delta + (e.axis == platform::WheelAxis::Horizontal ? HORIZONTAL : 0)});
    }
  }
  return out;
}

struct Result {
  Spread sender, called, receiver, inside_move;
  std::vector<double> sender_late, receiver_late;  // in event order, for the report's plots
  double sender_drift = 0, receiver_drift = 0;
  std::size_t moves = 0, exact = 0;
  std::size_t presses = 0, releases = 0, turns = 0;  // the receiver's button and wheel messages
  std::size_t recorded_presses = 0, recorded_releases = 0, recorded_turns = 0;
  std::size_t buttons_exact = 0;     // presses and releases with their button at the recorded pixel
  std::size_t turns_exact = 0;       // wheel turns with their delta at the recorded pixel
  double duration = 0, nominal = 0;  // first call to the last SendInput's return; last due time
  std::vector<std::pair<double, double>> arrivals;  // due time and lateness at the receiver
};

// Lateness at the sender (the moves' SendInput returns, one per event) and at the receiver
// (messages matched in order), against the due times from the first move's call.
Result measure(const std::vector<Expected>& expected, const std::vector<Stamp>& out,
               const std::vector<Stamp>& in) {
  Result r;
  for (const Expected& e : expected) {
    r.recorded_presses += e.kind == Kind::Press;
    r.recorded_releases += e.kind == Kind::Release;
    r.recorded_turns += e.kind == Kind::Wheel;
  }
  for (const Stamp& s : in) {
    r.presses += s.kind == Kind::Press;
    r.releases += s.kind == Kind::Release;
    r.turns += s.kind == Kind::Wheel;
  }
  if (out.empty()) return r;
  const double start = out.front().entered;
  r.duration = out.back().at - start;
  r.nominal = expected.empty() ? 0 : expected.back().due;
  std::vector<double> late_out, late_called, late_in, inside;
  for (const Stamp& s : out) {
    if (s.kind == Kind::Move) inside.push_back(s.at - s.entered);
  }
  r.inside_move = spread(inside);
  // Each kind matched in order on its own: a press may reach the window before the display's
  // echo of the move that came before it.
  std::size_t o = 0, next[4] = {0, 0, 0, 0};
  int last_x = -1, last_y = -1;
  for (const Expected& e : expected) {
    while (o < out.size() && out[o].kind != e.kind) ++o;  // presses re-sent during drags
    if (o < out.size() && e.kind == Kind::Move) {
      late_out.push_back(out[o].at - start - e.due);
      late_called.push_back(out[o].entered - start - e.due);
    }
    ++o;
    const bool new_pixel = e.kind != Kind::Move || e.x != last_x || e.y != last_y;
    if (e.kind == Kind::Move) last_x = e.x, last_y = e.y;
    if (!new_pixel) continue;
    if (e.kind == Kind::Move) ++r.moves;
    std::size_t& i = next[static_cast<int>(e.kind)];
    std::size_t j = i;
    while (j < in.size() && !(in[j].kind == e.kind &&
                              (e.kind != Kind::Move || (in[j].x == e.x && in[j].y == e.y)))) {
      ++j;
    }
    if (j == in.size()) continue;  // lost, or not at the pixel
    const bool exact = in[j].x == e.x && in[j].y == e.y && in[j].which == e.which;
    if (e.kind == Kind::Move) {
      ++r.exact;
    } else if (e.kind == Kind::Wheel) {
      r.turns_exact += exact;
    } else {
      r.buttons_exact += exact;
    }
    late_in.push_back(in[j].at - start - e.due);
    r.arrivals.emplace_back(e.due, late_in.back());
    i = j + 1;
  }
  r.sender = spread(late_out);
  r.called = spread(late_called);
  r.receiver = spread(late_in);
  r.sender_late = late_out;
  r.receiver_late = late_in;
  if (!late_out.empty()) r.sender_drift = late_out.back() - late_out.front();
  if (!late_in.empty()) r.receiver_drift = late_in.back() - late_in.front();
  return r;
}

// xdotool's moves: due 10 ms apart, counted from its first move that arrived: the first
// message at a pixel of the path, its due time taken off. The first moves of xdotool's path
// may never arrive (a window merges the moves it has not read yet; and runs here have seen the
// first 0.7 s of the path, or all of a 0.4 s one, not reach the window), and what came before
// them, such as the display's echo of an earlier warp, is not xdotool's.
// Lateness less a straight line fitted through it (least squares): what is left when a sender's
// own steady pace (xdotool's step takes its sleep and then some) is taken out.
std::vector<double> off_its_pace(const std::vector<std::pair<double, double>>& arrivals) {
  const auto n = static_cast<double>(arrivals.size());
  if (arrivals.size() < 2) return {};
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const auto& [x, y] : arrivals) sx += x, sy += y, sxx += x * x, sxy += x * y;
  const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  const double offset = (sy - slope * sx) / n;
  std::vector<double> rest;
  rest.reserve(arrivals.size());
  for (const auto& [x, y] : arrivals) rest.push_back(y - (offset + slope * x));
  return rest;
}

Result measure_xdotool(const std::vector<macro::RecordedEvent>& events, std::vector<Stamp> in) {
  std::vector<Expected> expected;
  for (const auto& e : events) {
    if (e.type == macro::EventKind::Move) {
      expected.push_back({Kind::Move, e.x, e.y, (e.time - events.front().time) * 1000.0});
    }
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    for (std::size_t k = 0; k < expected.size(); ++k) {
      if (in[i].kind != Kind::Move || in[i].x != expected[k].x || in[i].y != expected[k].y) {
        continue;
      }
      const double start = in[i].at - expected[k].due;
      in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(i));
      return measure(expected, {{Kind::Move, 0, 0, start, start}}, in);
    }
  }
  return measure(expected, {}, {});
}

void report(const char* what, const Result& r) {
  std::printf("%s:\n", what);
  print("sender (move_to called)", r.called);
  print("sender (SendInput returned)", r.sender, r.sender_drift);
  print("receiver", r.receiver, r.receiver_drift);
  print("time inside move_to", r.inside_move);
  std::printf("  moves at the exact pixel    %zu of %zu (%.2f %%)\n", r.exact, r.moves,
              r.moves ? 100.0 * static_cast<double>(r.exact) / static_cast<double>(r.moves) : 0.0);
  std::printf("  button messages received    %zu presses, %zu releases (recorded %zu and %zu)\n",
              r.presses, r.releases, r.recorded_presses, r.recorded_releases);
  std::printf("  button events at the pixel  %zu of %zu, each with its own button\n",
              r.buttons_exact, r.recorded_presses + r.recorded_releases);
  std::printf(
      "  wheel turns received        %zu (recorded %zu), %zu of them with their delta at "
      "the pixel\n",
      r.turns, r.recorded_turns, r.turns_exact);
  if (r.nominal > 0) {
    std::printf("  duration                    %.1f ms against %.1f ms due (%+.2f %%)\n",
                r.duration, r.nominal, 100.0 * (r.duration - r.nominal) / r.nominal);
  }
}

constexpr double SPEEDS[] = {1.0, 10.0};

// The recording played at each speed, its figures in `results`.
void add_playbacks(bench::Script& script, AutoClickerGUI& gui,
                   const std::vector<macro::RecordedEvent>& events, Result (&results)[2]) {
  for (int k = 0; k < 2; ++k) {
    script.then([&gui, k] {
      sent.take();
      received.take();
      gui.playback_speed = SPEEDS[k];
      gui.playback();
      return true;
    });
    script.then([&gui, &events, &results, k, over = std::make_shared<double>(0)] {
      if (!gui.playback_run || !gui.playback_run->finished()) return false;
      if (*over == 0) *over = now_ms();
      if (now_ms() - *over < 300) return false;  // the last messages arrive
      results[k] = measure(expected_of(events, SPEEDS[k]), sent.take(), received.take());
      return true;
    });
  }
}

// Prints the path and "xdotool ready", then times the receiver while xdotool moves along it.
void add_xdotool_run(bench::Script& script, const std::vector<macro::RecordedEvent>& events,
                     Result& xdotool, int moves) {
  const auto ready_at = std::make_shared<double>(0);
  script.then([&events, ready_at] {
    received.take();
    for (const auto& e : events) {
      if (e.type == macro::EventKind::Move) std::printf("path %d %d\n", e.x, e.y);
    }
    std::printf("xdotool ready\n");
    std::fflush(stdout);
    *ready_at = now_ms();
    return true;
  });
  script.then([&events, &xdotool, ready_at, moves, quiet_since = std::make_shared<double>(0),
               count = std::make_shared<size_t>(0)] {
    // Done once the receiver has been quiet for 2 s after the first messages, or 10 s after
    // xdotool's path should have ended.
    const std::size_t n = received.size();
    const bool overdue = now_ms() - *ready_at > moves * 10.0 + 10'000;
    if (n != *count || n == 0) {
      *count = n;
      *quiet_since = now_ms();
      if (!overdue) return false;
    } else if (now_ms() - *quiet_since < 2000 && !overdue) {
      return false;
    }
    xdotool = measure_xdotool(events, received.take());
    return true;
  });
}

void print_figures(int moves, const Result (&results)[2], const Result* xdotool) {
  std::printf(
      "playback fidelity, %d moves at 100 Hz with drags by every button and wheel turns, "
      "lateness against due time:\n",
      moves);
  report("ours at 1x", results[0]);
  report("ours at 10x", results[1]);
  bench::write_samples("playback_sender_1x", results[0].sender_late);
  bench::write_samples("playback_receiver_1x", results[0].receiver_late);
  bench::write_samples("playback_receiver_10x", results[1].receiver_late);
  if (!xdotool) return;
  std::printf("xdotool mousemove ... sleep 0.01, the same path, from its first arrival:\n");
  print("receiver", xdotool->receiver, xdotool->receiver_drift);
  const std::vector<double> theirs_fitted = off_its_pace(xdotool->arrivals);
  print("receiver, its pace fitted", spread(theirs_fitted));
  std::printf("  moves at the exact pixel    %zu of %zu\n", xdotool->exact, xdotool->moves);
  bench::write_samples("playback_receiver_xdotool", xdotool->receiver_late);
  bench::write_samples("playback_receiver_xdotool_fitted", theirs_fitted);
  std::printf("  ours at 1x, pace fitted too:\n");
  const std::vector<double> ours_fitted = off_its_pace(results[0].arrivals);
  print("receiver, its pace fitted", spread(ours_fitted));
  bench::write_samples("playback_receiver_1x_fitted", ours_fitted);
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = bench::count_argument(argc, argv, 2000);
  const bool with_xdotool = bench::has_flag(argc, argv, "--xdotool");

  const receiver::ReceiverWindow receiver(RECEIVER, on_received);

  const std::vector<macro::RecordedEvent> events = recording(moves);
  platform::Platform platform = win32::make_platform();
  platform.pointer = std::make_unique<TimedPointer>();
  Result results[2];
  Result xdotool;
  {
    AutoClickerGUI gui(platform);
    gui.show_balloon_tip = false;
    for (const auto& e : events) gui.events.append(e);
    bench::Script script(*gui.root);
    const double start = now_ms();
    script.then([start] { return now_ms() - start > 1000; });  // let the windows settle
    add_playbacks(script, gui, events, results);
    if (with_xdotool) add_xdotool_run(script, events, xdotool, moves);
    script.then([&gui] {
      gui.root->destroy();
      return true;
    });
    script.go();
    gui.run();
  }
  print_figures(moves, results, with_xdotool ? &xdotool : nullptr);
  return 0;
}
