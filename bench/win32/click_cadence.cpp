// Click cadence and stop latency of the real click run, timed inside one process.
//
//   bench_click_cadence [CLICKS] [--peers]
//
// Runs the program's own application object on the Win32 platform, clicking into a topmost
// receiver window at (700, 250), 500 x 400, under the pointer, in a program of its own
// (bench_click_cadence_receiver.exe), as every peer does. Every press the receiver gets is timed
// there with the performance counter, and every return of our SendInput call here.
//   1. Two runs of CLICKS (default 300) clicks at the 0.1 s interval, one "Repeat until
//      stopped" (stopped after its clicks) and one in "Repeat" mode with the count CLICKS (the
//      count field is written in every cycle): |period - 100 ms| at the sender (SendInput
//      returned) and at the receiver.
//   2. With --peers, in between: prints "floor ready" and times the same receiver while the
//      floor (bench_floor_program.exe click, bench/win32/floor_program.cpp: the least a Win32
//      program can do to click every 0.1 s) clicks CLICKS times, and later "xdotool ready" for
//      `xdotool click --repeat CLICKS --delay 100 1` (click_cadence.sh starts both); then
//      prints their figures beside ours, with the ratios. xdotool does not go through Wine;
//      the floor does, as we do, so our tails are judged against the floor's.
//      Then "side by side ready", for the floor clicking the right button (click_cadence.sh
//      starts it) while our run clicks the left one, 50 ms out of step: both meet the same
//      stretch of the machine, click for click, so their tails can be set side by side; and
//      "side by side, buttons swapped, ready", the same with the buttons the other way round,
//      so that neither button's way through the receiver favours one side.
//      Then "floors side by side ready", for two floors (click_cadence.sh starts them), one
//      clicking the left button and one the right, 50 ms out of step: the same comparison with
//      the same program on both sides, which shows how far two tails part by chance alone.
//      Also where our own time goes: how late each wait ended, and from there to the click; and
//      the CPU our click worker used per click.
//   3. Stop latency during a one-hour wait, over 10 runs: from the Stop button's command
//      (stop_clicking) to its return, which is after the worker has ended.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/arguments.h"
#include "bench/figures.h"
#include "bench/win32/receiver_process.h"
#include "bench/win32/script.h"
#include "bench/win32/thread_cpu.h"
#include "clicker/click_run.h"
#include "platform/win32/factories.h"

namespace {

using bench::now_ms;
using bench::Spread;
using bench::spread;
using Times = bench::Times<double>;

Times received;        // WM_LBUTTONDOWN at the receiver
Times received_right;  // WM_RBUTTONDOWN at the receiver: the floor, side by side with ours
Times sent;            // our SendInput calls returning
Times overruns;        // how late each wait between clicks ended
Times wait_ends;       // when each wait between clicks ended
Times in_send;         // time inside our SendInput calls
// The click worker's CPU time at the first and at the last click of a run of `run_clicks`.
Times worker_costs;
std::atomic<std::size_t> run_clicks{0};

// The program's clock, noting how each wait ended against its due time.
class TimedClock : public platform::Clock {
 public:
  double now() override { return real_->now(); }
  std::unique_ptr<platform::StopSignal> make_stop_signal() override {
    return real_->make_stop_signal();
  }
  bool wait(double seconds, platform::StopSignal& stop) override {
    return wait_and_prepare(seconds, stop, {});
  }
  bool wait_and_prepare(double seconds, platform::StopSignal& stop,
                        const std::function<void()>& prepare) override {
    const double due = now_ms() + seconds * 1000.0;
    const bool ran_out = real_->wait_and_prepare(seconds, stop, prepare);
    const double ended = now_ms();
    if (ran_out) {
      overruns.add(ended - due);
      wait_ends.add(ended);
    }
    return ran_out;
  }

 private:
  std::unique_ptr<platform::Clock> real_ = win32::make_clock();
};

// The program's clicker, timing each click as it returns.
class TimedClicker : public platform::SyntheticClicker {
 public:
  void set_fail_safe(bool on) override { real_->set_fail_safe(on); }
  void click(std::string_view button) override {
    const double called = now_ms();
    real_->click(button);
    sent.add(now_ms());
    in_send.add(now_ms() - called);
    const std::size_t n = sent.size();
    if (n == 1 || n == run_clicks.load()) worker_costs.add(bench::thread_cpu_ms());
  }
  void double_click(std::string_view button) override {
    real_->double_click(button);
    sent.add(now_ms());
  }
  void click_at(platform::ScreenPoint at, std::string_view button, bool double_click) override {
    real_->click_at(at, button, double_click);
    sent.add(now_ms());
  }
  void prepare_thread() override { real_->prepare_thread(); }
  void read_ahead() override { real_->read_ahead(); }

 private:
  std::unique_ptr<platform::SyntheticClicker> real_ = win32::make_clicker();
};

constexpr RECT RECEIVER{700, 250, 1200, 650};

void on_received(const std::string& button, double ms) {
  if (button == "left") received.add(ms);
  if (button == "right") received_right.add(ms);
}

void append(std::vector<double>& to, const std::vector<double>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// A run stops itself at 600 clicks within one counting window: longer series are made of runs
// of at most this many clicks, one after another.
constexpr int CLICKS_PER_RUN = 500;

void print(const char* who, const Spread& f) {
  std::printf("  %-22s n %4zu  mean %7.3f  p50 %7.3f  p99 %7.3f  max %7.3f ms\n", who, f.n, f.mean,
              f.p50, f.p99, f.max);
}

void print_ratio(const Spread& ours, const Spread& theirs) {
  auto r = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf("  %-22s                mean %7.2f  p50 %7.2f  p99 %7.2f  max %7.2f\n", "ratio",
              r(ours.mean, theirs.mean), r(ours.p50, theirs.p50), r(ours.p99, theirs.p99),
              r(ours.max, theirs.max));
}

// The Win32 platform with the clock and the clicker that time what they do.
platform::Platform timed_platform() {
  platform::Platform p = win32::make_platform();
  p.clock = std::make_unique<TimedClock>();
  p.clicker = std::make_unique<TimedClicker>();
  return p;
}

void print_step(std::size_t done) {
  std::fprintf(stderr, "step %zu done: %zu clicks sent, %zu received\n", done, sent.size(),
               received.size());
}

// Our runs in one repeat mode ("Repeat" writes the count field in every cycle), their figures
// gathered over the runs.
struct Run {
  const char* mode;
  const char* name;    // of the series, in the sample files
  const char* title;   // of the series, in the printed figures
  bool right = false;  // clicks the right button, not the left
  std::vector<double> sent, received, overrun, wait_to_click, send_call;
  double worker_cpu_ms = 0;     // the click worker's CPU from each run's first click to its last
  long long worker_cycles = 0;  // the cycles that covers
};

bool idle(AutoClickerGUI& gui) {
  const auto run = gui.click_thread.get();
  return !gui.clicking && run && run->finished();
}

// One run's figures, taken once it has ended.
void gather(Run& r, int batch) {
  const std::vector<double> clicks_sent = sent.take();
  append(r.sent, bench::period_errors(clicks_sent, 100.0));
  append(r.overrun, overruns.take());
  const std::vector<double> ends = wait_ends.take();
  for (std::size_t k = 0; k < ends.size() && k + 1 < clicks_sent.size(); ++k) {
    r.wait_to_click.push_back(clicks_sent[k + 1] - ends[k]);  // wait k ends, click k + 1
  }
  append(r.send_call, in_send.take());
  append(r.received, bench::period_errors((r.right ? received_right : received).take(), 100.0));
  const std::vector<double> costs = worker_costs.take();
  if (costs.size() == 2) {
    r.worker_cpu_ms += costs[1] - costs[0];
    r.worker_cycles += batch - 1;
  }
}

void add_run_steps(bench::Script& script, AutoClickerGUI& gui, Run& r, int clicks) {
  for (int done = 0; done < clicks; done += CLICKS_PER_RUN) {
    const int batch = std::min(CLICKS_PER_RUN, clicks - done);
    script.then([&gui, &r, batch] {
      gui.repeat_mode->set(r.mode);
      gui.mouse_button->set(r.right ? "Right" : "Left");
      gui.repeat_times->set_text(std::to_string(batch));
      // The other button's clicks are the floor's, when it clicks beside this run.
      Times& ours = r.right ? received_right : received;
      for (Times* t : {&sent, &ours, &overruns, &wait_ends, &in_send}) t->take();
      worker_costs.take();
      run_clicks = static_cast<std::size_t>(batch);
      gui.start_clicking();
      return true;
    });
    // "Repeat until stopped" is stopped after its clicks; then the last click gets time to
    // arrive.
    script.then([&gui, batch, run_over = std::make_shared<double>(0)] {
      if (sent.size() >= static_cast<std::size_t>(batch) && gui.clicking) gui.stop_clicking();
      if (!idle(gui)) return false;
      if (*run_over == 0) *run_over = now_ms();
      return now_ms() - *run_over > 500;
    });
    script.then([&r, batch] {
      gather(r, batch);
      return true;
    });
  }
}

// Another program clicking into the receiver: click_cadence.sh starts it once this process
// prints "NAME ready".
struct Peer {
  const char* name;
  const char* what;
  std::vector<double> received;
};

void add_peer_steps(bench::Script& script, Peer& peer, int clicks) {
  const auto ready_at = std::make_shared<double>(0);
  script.then([&peer, ready_at] {
    received.take();
    std::printf("%s ready\n", peer.name);
    std::fflush(stdout);
    *ready_at = now_ms();
    return true;
  });
  script.then([&peer, ready_at, clicks] {
    // The clicks take clicks x 100 ms; a minute more for a slow start.
    const double allowed = clicks * 100.0 + 60'000;
    if (received.size() < static_cast<std::size_t>(clicks) && now_ms() - *ready_at < allowed) {
      return false;
    }
    Sleep(300);
    peer.received = bench::period_errors(received.take(), 100.0);
    return true;
  });
}

// The floor clicks the other button than our run (click_cadence.sh starts it on the line
// "side by side ready", or "side by side, buttons swapped, ready" when ours clicks the right
// one); our run begins 50 ms after the floor's first click, so the two alternate.
void add_beside_steps(bench::Script& script, AutoClickerGUI& gui, Run& beside,
                      std::vector<double>& floor_beside, int clicks) {
  Times& floor = beside.right ? received : received_right;
  const auto first_at = std::make_shared<double>(0);
  script.then([&floor, &beside] {
    floor.take();
    std::printf(beside.right ? "side by side, buttons swapped, ready\n" : "side by side ready\n");
    std::fflush(stdout);
    return true;
  });
  script.then([&floor, first_at] {
    if (floor.size() == 0) return false;
    if (*first_at == 0) *first_at = now_ms();
    return now_ms() - *first_at >= 50;
  });
  add_run_steps(script, gui, beside, clicks);
  script.then([&floor, &floor_beside, first_at, clicks] {
    // The floor's last click came about as our run's last; a minute more for a slow machine.
    if (floor.size() < static_cast<std::size_t>(clicks) &&
        now_ms() - *first_at < clicks * 100.0 + 60'000) {
      return false;
    }
    floor_beside = bench::period_errors(floor.take(), 100.0);
    return true;
  });
}

// Two floors at once, the left button's and the right's: their series, left then right.
void add_floor_pair_steps(bench::Script& script, std::vector<double> (&pair)[2], int clicks) {
  const auto ready_at = std::make_shared<double>(0);
  script.then([ready_at] {
    received.take();
    received_right.take();
    std::printf("floors side by side ready\n");
    std::fflush(stdout);
    *ready_at = now_ms();
    return true;
  });
  script.then([&pair, ready_at, clicks] {
    const auto n = static_cast<std::size_t>(clicks);
    if ((received.size() < n || received_right.size() < n) &&
        now_ms() - *ready_at < clicks * 100.0 + 60'000) {
      return false;
    }
    Sleep(300);
    pair[0] = bench::period_errors(received.take(), 100.0);
    pair[1] = bench::period_errors(received_right.take(), 100.0);
    return true;
  });
}

// Stops during a one-hour wait: from the Stop button's command to its return.
void add_stop_steps(bench::Script& script, AutoClickerGUI& gui, std::vector<double>& latencies) {
  for (int i = 0; i < 10; ++i) {
    script.then([&gui] {
      gui.repeat_mode->set("stopped");
      gui.hours_entry->set_text("1");
      gui.start_clicking();
      return true;
    });
    script.then([&gui, &latencies, t = std::make_shared<double>(0)] {
      if (*t == 0) *t = now_ms();
      if (now_ms() - *t < 300) return false;  // one click, then deep into the hour's wait
      const double pressed = now_ms();
      gui.stop_clicking();
      latencies.push_back(now_ms() - pressed);
      return true;
    });
  }
}

void print_run(const Run& r, int clicks) {
  std::printf("click cadence at 0.1 s, %d clicks in runs of at most %d, %s, |period - 100 ms|:\n",
              clicks, CLICKS_PER_RUN, r.title);
  print("ours, SendInput", spread(r.sent));
  print("ours, receiver", spread(r.received));
  std::printf(" where our time goes (ms, not |period - 100|):\n");
  print("wait ended past due", spread(r.overrun));
  print("wait end to SendInput", spread(r.wait_to_click));
  print("inside SendInput", spread(r.send_call));
  if (r.worker_cycles > 0) {
    const auto cycles = static_cast<double>(r.worker_cycles);
    std::printf("  click worker's cost: CPU %.4f ms a click (%.2f %%)\n", r.worker_cpu_ms / cycles,
                r.worker_cpu_ms / cycles);
  }
  const std::string name = r.name;
  bench::write_samples("click_sender_" + name, r.sent);
  bench::write_samples("click_receiver_" + name, r.received);
  bench::write_samples("click_overrun_" + name, r.overrun);
}

void print_peer(const Peer& peer, const Run (&runs)[2], int clicks) {
  std::printf("the same receiver driven by %s, %d clicks:\n", peer.what, clicks);
  const std::string label = std::string(peer.name) + ", receiver";
  const Spread theirs = spread(peer.received);
  print(label.c_str(), theirs);
  bench::write_samples(std::string("click_receiver_") + peer.name, peer.received);
  for (const Run& r : runs) {
    std::printf(" ours (\"%s\") / %s:\n", r.mode, peer.name);
    print_ratio(spread(r.received), theirs);
  }
}

void print_beside(const Run& ours, const std::vector<double>& floor, int clicks) {
  print_run(ours, clicks);
  std::printf("the floor's %s-button clicks, at the same time:\n", ours.right ? "left" : "right");
  const Spread theirs = spread(floor);
  print("floor, receiver", theirs);
  bench::write_samples(std::string("click_receiver_floor_") + ours.name, floor);
  std::printf(" ours / floor, side by side:\n");
  print_ratio(spread(ours.received), theirs);
}

void print_floor_pair(const std::vector<double> (&pair)[2], int clicks) {
  std::printf("two floors at the same time, left and right, %d clicks each:\n", clicks);
  const Spread left = spread(pair[0]);
  const Spread right = spread(pair[1]);
  print("floor (left), receiver", left);
  print("floor (right), receiver", right);
  bench::write_samples("click_receiver_floor_pair_left", pair[0]);
  bench::write_samples("click_receiver_floor_pair_right", pair[1]);
  std::printf(" floor (left) / floor (right), side by side:\n");
  print_ratio(left, right);
}

void print_stop_latencies(std::vector<double> latencies) {
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  double mean = 0;
  for (double l : latencies) mean += l / static_cast<double>(latencies.size());
  std::printf("stop latency during a one-hour wait, %zu stops: mean %.3f  max %.3f ms\n",
              latencies.size(), mean, latencies.back());
}

// What one run of the benchmark gathers, printed at its end.
struct Figures {
  Run runs[2] = {{.mode = "stopped", .name = "stopped", .title = "\"stopped\" mode"},
                 {.mode = "repeat", .name = "repeat", .title = "\"repeat\" mode"}};
  Peer peers[2] = {{"xdotool", "xdotool click --delay 100", {}},
                   {"floor", "the floor, bench_floor_program.exe click", {}}};
  // Ours and the floor clicking at the same time, 50 ms out of step: ours with the left button,
  // then with the right one.
  Run beside[2] = {
      {.mode = "stopped", .name = "beside", .title = "\"stopped\" mode beside the floor's clicks"},
      {.mode = "stopped",
       .name = "beside_swapped",
       .title = "\"stopped\" mode, right button, beside the floor's clicks",
       .right = true}};
  std::vector<double> floor_beside[2];
  std::vector<double> floor_pair[2];  // two floors at the same time: left, right
  std::vector<double> stop_latencies;
};

// The program's own application object clicking into the receiver, and the peers in between
// when asked for: ours and the floor in turn, so that a busy stretch of the machine meets both.
void measure(int clicks, bool with_peers, Figures& figures) {
  platform::Platform platform = timed_platform();
  AutoClickerGUI gui(platform);
  SetCursorPos((RECEIVER.left + RECEIVER.right) / 2, (RECEIVER.top + RECEIVER.bottom) / 2);
  bench::Script script(*gui.root, print_step);
  const double start = now_ms();
  script.then([start] { return now_ms() - start > 1000; });  // let the windows settle
  add_run_steps(script, gui, figures.runs[0], clicks);
  if (with_peers) add_peer_steps(script, figures.peers[1], clicks);
  add_run_steps(script, gui, figures.runs[1], clicks);
  if (with_peers) add_peer_steps(script, figures.peers[0], clicks);
  if (with_peers) {
    for (int i = 0; i < 2; ++i) {
      add_beside_steps(script, gui, figures.beside[i], figures.floor_beside[i], clicks);
    }
  }
  if (with_peers) add_floor_pair_steps(script, figures.floor_pair, clicks);
  add_stop_steps(script, gui, figures.stop_latencies);
  script.then([&gui] {
    gui.root->destroy();
    return true;
  });
  script.go();
  gui.run();
}

void benchmark(int clicks, bool with_peers) {
  // Long enough for every step on a slow machine; it is ended with the benchmark.
  const int receiver_seconds = clicks / 2 + 900;
  const bench::ReceiverProcess receiver(RECEIVER, receiver_seconds, on_received);
  Figures figures;
  measure(clicks, with_peers, figures);
  for (const Run& r : figures.runs) print_run(r, clicks);
  if (with_peers) {
    for (const Peer& peer : figures.peers) print_peer(peer, figures.runs, clicks);
    for (int i = 0; i < 2; ++i) print_beside(figures.beside[i], figures.floor_beside[i], clicks);
    print_floor_pair(figures.floor_pair, clicks);
  }
  print_stop_latencies(figures.stop_latencies);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    benchmark(bench::count_argument(argc, argv, 300), bench::has_flag(argc, argv, "--peers"));
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "click cadence: %s\n", e.what());
    return 1;
  }
}
