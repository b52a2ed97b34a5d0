#pragma once
// The Win32 platform of the click cadence benchmark, with a clock and a clicker that time what
// they do, and the series they and the receiver add to.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

#include "bench/figures.h"
#include "bench/win32/thread_cpu.h"
#include "platform/platform.h"
#include "platform/win32/factories.h"

namespace bench::cadence {

using Times = bench::Times<double>;

inline Times received;        // WM_LBUTTONDOWN at the receiver
inline Times received_right;  // WM_RBUTTONDOWN at the receiver: the floor, side by side with ours
inline Times sent;            // our SendInput calls returning
inline Times overruns;        // how late each wait between clicks ended
inline Times wait_ends;       // when each wait between clicks ended
inline Times in_send;         // time inside our SendInput calls
// The click worker's CPU time at the first and at the last click of a run of `run_clicks`.
inline Times worker_costs;
inline std::atomic<std::size_t> run_clicks{0};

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

// The Win32 platform with the clock and the clicker that time what they do.
inline platform::Platform timed_platform() {
  platform::Platform p = win32::make_platform();
  p.clock = std::make_unique<TimedClock>();
  p.clicker = std::make_unique<TimedClicker>();
  return p;
}

}  // namespace bench::cadence
