// Playback fidelity of the real player, timed inside one process.
//
//   bench_playback_fidelity [MOVES] [--xdotool]
//
// Runs the program's own application object on the Win32 platform with a topmost receiver
// window at (100, 100), 1000 x 600. The recording, filled in directly, holds MOVES moves
// (default 2000) 10 ms apart (100 Hz) inside the receiver, with a drag (press, moves with the
// button down, release) every 200 moves, by each of the five buttons in turn, and a wheel turn
// every 50 moves (vertical and horizontal, one or two notches). It is replayed at 1x and at 10x;
// then its first tenth (2 s by default) is replayed 10 times over at 1x, each pass's lateness
// shown with the drift over the passes (the last pass's median less the first's).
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
#include <cstddef>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/arguments.h"
#include "bench/figures.h"
#include "bench/win32/playback_lateness.h"
#include "bench/win32/playback_recording.h"
#include "bench/win32/playback_stamps.h"
#include "bench/win32/script.h"
#include "macro/playback_run.h"
#include "platform/win32/factories.h"

namespace {

using bench::Expected;
using bench::expected_of;
using bench::now_ms;
using bench::received;
using bench::Result;
using bench::sent;
using bench::Spread;
using bench::spread;

// The drift only for the series that have one (lateness in event order).
void print(const char* who, const Spread& s, std::optional<double> drift = std::nullopt) {
  std::printf("  %-26s n %5zu  p50 %8.3f  p99 %8.3f  max %8.3f", who, s.n, s.p50, s.p99, s.max);
  if (drift) std::printf("  drift %8.3f", *drift);
  std::printf(" ms\n");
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
constexpr int PASSES = 10;

// The moves of the recording played PASSES times: a tenth of the whole (2 s by default).
int pass_moves(int moves) { return std::max(moves / 10, 2); }

// A step that waits for the playback to end and its last messages to arrive, then measures it.
std::function<bool()> measured(AutoClickerGUI& gui, std::vector<Expected> expected, Result& result,
                               double within_ms = std::numeric_limits<double>::infinity()) {
  return [&gui, expected = std::move(expected), &result, within_ms,
          over = std::make_shared<double>(0)] {
    if (!gui.playback_run || !gui.playback_run->finished()) return false;
    if (*over == 0) *over = now_ms();
    if (now_ms() - *over < 300) return false;  // the last messages arrive
    result = bench::measure(expected, sent.take(), received.take(), within_ms);
    return true;
  };
}

// A playback of `events` at `speed`, `repeat` times over.
std::function<bool()> started(AutoClickerGUI& gui, const std::vector<macro::RecordedEvent>& events,
                              double speed, macro::PlaybackRepeat repeat) {
  return [&gui, &events, speed, repeat] {
    sent.take();
    received.take();
    gui.events.clear();
    for (const auto& e : events) gui.events.append(e);
    gui.playback_speed = speed;
    gui.playback_repeat = repeat;
    gui.playback();
    return true;
  };
}

// The recording played at each speed, its figures in `results`; then its first tenth (2 s by
// default) played PASSES times over at 1x.
void add_playbacks(bench::Script& script, AutoClickerGUI& gui,
                   const std::vector<macro::RecordedEvent>& events,
                   const std::vector<macro::RecordedEvent>& pass_events, Result (&results)[2],
                   Result& passes) {
  for (int k = 0; k < 2; ++k) {
    script.then(started(gui, events, SPEEDS[k], {}));
    script.then(measured(gui, expected_of(events, SPEEDS[k]), results[k]));
  }
  script.then(started(gui, pass_events, 1.0, {macro::RepeatMode::Times, PASSES}));
  // Every pass visits the same pixels: a message is its pass's only within half a pass.
  const double half_pass = (pass_events.back().time - pass_events.front().time) * 500.0;
  script.then(measured(gui, expected_of(pass_events, 1.0, PASSES), passes, half_pass));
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
    xdotool = bench::measure_xdotool(events, received.take());
    return true;
  });
}

// The samples of one pass.
std::vector<double> of_pass(const std::vector<double>& late, const std::vector<int>& pass, int p) {
  std::vector<double> out;
  for (std::size_t i = 0; i < late.size() && i < pass.size(); ++i) {
    if (pass[i] == p) out.push_back(late[i]);
  }
  return out;
}

// Each pass's lateness, and the drift over the passes: the last pass's median lateness less the
// first's, at the sender and at the receiver.
void report_passes(const char* what, const Result& r) {
  std::printf("%s:\n", what);
  Spread first_out, first_in, last_out, last_in;
  for (int p = 0; p < PASSES; ++p) {
    const Spread out = spread(of_pass(r.sender_late, r.sender_pass, p));
    const Spread in = spread(of_pass(r.receiver_late, r.receiver_pass, p));
    std::printf(
        "  pass %2d  sender p50 %7.3f  p99 %7.3f   receiver n %4zu  p50 %7.3f  p99 %7.3f ms\n",
        p + 1, out.p50, out.p99, in.n, in.p50, in.p99);
    if (p == 0) first_out = out, first_in = in;
    last_out = out, last_in = in;
  }
  std::printf(
      "  drift over the passes (last pass's p50 less the first's): sender %+.3f ms, "
      "receiver %+.3f ms\n",
      last_out.p50 - first_out.p50, last_in.p50 - first_in.p50);
  print("all passes, sender", r.sender, r.sender_drift);
  print("all passes, receiver", r.receiver, r.receiver_drift);
  if (r.nominal > 0) {
    std::printf("  duration                    %.1f ms against %.1f ms due (%+.2f %%)\n",
                r.duration, r.nominal, 100.0 * (r.duration - r.nominal) / r.nominal);
  }
}

void print_figures(int moves, const Result (&results)[2], const Result& passes,
                   const Result* xdotool) {
  std::printf(
      "playback fidelity, %d moves at 100 Hz with drags by every button and wheel turns, "
      "lateness against due time:\n",
      moves);
  report("ours at 1x", results[0]);
  report("ours at 10x", results[1]);
  char what[96];
  std::snprintf(what, sizeof what, "ours at 1x, %d passes of %d moves (%.2f s) played end to end",
                PASSES, pass_moves(moves), pass_moves(moves) * 0.01);
  report_passes(what, passes);
  bench::write_samples("playback_receiver_passes", passes.receiver_late);
  bench::write_samples("playback_sender_1x", results[0].sender_late);
  bench::write_samples("playback_receiver_1x", results[0].receiver_late);
  bench::write_samples("playback_receiver_10x", results[1].receiver_late);
  if (!xdotool) return;
  std::printf("xdotool mousemove ... sleep 0.01, the same path, from its first arrival:\n");
  print("receiver", xdotool->receiver, xdotool->receiver_drift);
  const std::vector<double> theirs_fitted = bench::off_its_pace(xdotool->arrivals);
  print("receiver, its pace fitted", spread(theirs_fitted));
  std::printf("  moves at the exact pixel    %zu of %zu\n", xdotool->exact, xdotool->moves);
  bench::write_samples("playback_receiver_xdotool", xdotool->receiver_late);
  bench::write_samples("playback_receiver_xdotool_fitted", theirs_fitted);
  std::printf("  ours at 1x, pace fitted too:\n");
  const std::vector<double> ours_fitted = bench::off_its_pace(results[0].arrivals);
  print("receiver, its pace fitted", spread(ours_fitted));
  bench::write_samples("playback_receiver_1x_fitted", ours_fitted);
}

}  // namespace

int main(int argc, char** argv) {
  const int moves = bench::count_argument(argc, argv, 2000);
  const bool with_xdotool = bench::has_flag(argc, argv, "--xdotool");

  const receiver::ReceiverWindow receiver(bench::RECEIVER, bench::on_received);

  const std::vector<macro::RecordedEvent> events = bench::recording(moves);
  const std::vector<macro::RecordedEvent> pass_events = bench::recording(pass_moves(moves));
  platform::Platform platform = win32::make_platform();
  platform.pointer = std::make_unique<bench::TimedPointer>();
  Result results[2];
  Result passes;
  Result xdotool;
  {
    AutoClickerGUI gui(platform);
    gui.show_balloon_tip = false;
    for (const auto& e : events) gui.events.append(e);
    bench::Script script(*gui.root);
    const double start = now_ms();
    script.then([start] { return now_ms() - start > 1000; });  // let the windows settle
    add_playbacks(script, gui, events, pass_events, results, passes);
    if (with_xdotool) add_xdotool_run(script, events, xdotool, moves);
    script.then([&gui] {
      gui.root->destroy();
      return true;
    });
    script.go();
    gui.run();
  }
  print_figures(moves, results, passes, with_xdotool ? &xdotool : nullptr);
  return 0;
}
