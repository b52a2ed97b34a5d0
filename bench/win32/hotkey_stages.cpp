// Where a hotkey's first click spends its time: the real program's object on the Win32 platform,
// in this one process, with each step stamped on the performance counter as it passes.
//
//   bench_hotkey_stages [PRESSES]      (default 50)
//
// Shows a receiver window under the pointer, then PRESSES times: F6 pressed with SendInput
// (untagged, as a keyboard would), the first click awaited, 250 ms later F6 again to stop,
// 200 ms pause. For each start, the time from the press to:
//   hook      the keyboard hook procedure has copied the key (hook thread)
//   dispatch  the hotkey's callback begins (dispatcher thread, woken by the procedure itself:
//             hand-over 1)
//   run made  start_clicking makes the run's stop signal (dispatcher thread, run_mutex held)
//   stop signal made  and has it (its event is made later, at the run's first wait)
//   worker    the click worker's first look at the clock (worker thread: hand-over 2)
//   click     the click reaches the clicker (worker thread)
//   sent      SendInput has returned
//   received  the receiver window has the press (receiver thread)
// and when the callback returned (the buttons shown through the interface thread after the
// first click). Then the click's own parts, each timed alone on a thread of its own after the
// pointer has been still for 450 ms, as at a separate press: reading the virtual screen (which
// a click does not do: it takes the copy read at the start and at each display change), the
// pointer's position for the fail-safe, and SendInput itself; last, the pointer's position
// read again at once after that click.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/figures.h"
#include "bench/win32/key_press.h"
#include "platform/win32/clicker/win32_clicker.h"
#include "platform/win32/factories.h"
#include "platform/win32/hooks/hook_thread.h"
#include "platform/win32/screen/virtual_screen.h"
#include "tests/e2e/tools/receiver/receiver_window.h"

namespace {

using bench::now_ms;

// One press's stamps, 0 until passed; each is taken by the first to pass after the press.
enum Stage {
  HOOK,
  DISPATCH,
  RUN_MADE,
  SIGNAL_MADE,
  WORKER,
  CLICK,
  SENT,
  RECEIVED,
  RETURNED,
  STAGES
};
constexpr const char* STAGE_NAMES[STAGES] = {
    "hook",  "dispatch", "run made", "stop signal made", "worker",
    "click", "sent",     "received", "callback returned"};
std::atomic<double> stamps[STAGES];
std::atomic<DWORD> dispatcher_thread{0};

void stamp(Stage s) {
  double unset = 0;
  stamps[s].compare_exchange_strong(unset, now_ms());
}

void probe(std::int64_t) { stamp(HOOK); }

class StampedHooks : public platform::KeyboardHooks {
 public:
  void remove_all() override { real_->remove_all(); }
  void remove_hotkeys() override { real_->remove_hotkeys(); }
  platform::HookId add_hotkey(std::string_view hotkey, std::function<void()> on_press) override {
    return real_->add_hotkey(hotkey, [on_press = std::move(on_press)] {
      dispatcher_thread = GetCurrentThreadId();
      stamp(DISPATCH);
      on_press();
      stamp(RETURNED);
    });
  }
  platform::HookId add_key_hook(std::function<void(const platform::KeyEvent&)> f) override {
    return real_->add_key_hook(std::move(f));
  }
  platform::HookId add_key_capture(std::function<void(const platform::KeyEvent&)> f) override {
    return real_->add_key_capture(std::move(f));
  }
  void remove(platform::HookId id) override { real_->remove(id); }

 private:
  std::unique_ptr<platform::KeyboardHooks> real_ = win32::make_keyboard_hooks();
};

class StampedClock : public platform::Clock {
 public:
  double now() override {
    if (GetCurrentThreadId() != dispatcher_thread && stamps[RUN_MADE] != 0) stamp(WORKER);
    return real_->now();
  }
  std::unique_ptr<platform::StopSignal> make_stop_signal() override {
    stamp(RUN_MADE);
    auto made = real_->make_stop_signal();
    stamp(SIGNAL_MADE);
    return made;
  }
  bool wait(double seconds, platform::StopSignal& stop) override {
    return real_->wait(seconds, stop);
  }
  bool wait_and_prepare(double seconds, platform::StopSignal& stop,
                        const std::function<void()>& prepare) override {
    return real_->wait_and_prepare(seconds, stop, prepare);
  }

 private:
  std::unique_ptr<platform::Clock> real_ = win32::make_clock();
};

class StampedClicker : public platform::SyntheticClicker {
 public:
  void set_fail_safe(bool on) override { real_->set_fail_safe(on); }
  void click(std::string_view button) override {
    stamp(CLICK);
    real_->click(button);
    stamp(SENT);
  }
  void double_click(std::string_view button) override { real_->double_click(button); }
  void click_at(platform::ScreenPoint at, std::string_view button, bool double_click) override {
    real_->click_at(at, button, double_click);
  }
  void prepare_thread() override { real_->prepare_thread(); }
  void read_ahead() override { real_->read_ahead(); }

 private:
  std::unique_ptr<platform::SyntheticClicker> real_ = win32::make_clicker();
};

constexpr RECT RECEIVER{700, 400, 1200, 750};

void on_received(const receiver::Event& e) {
  if (e.kind == receiver::Kind::Down && e.button == receiver::Button::Left) stamp(RECEIVED);
}

double press_f6() {
  for (auto& s : stamps) s = 0;
  return bench::press_key(VK_F6);
}

// On a thread of its own, as another program's keyboard would be: presses F6, waits for the
// click, stops the run again. Each start's stamps, as ms after its press.
std::vector<std::vector<double>> press_and_stamp(int presses) {
  std::vector<std::vector<double>> after(STAGES);
  for (int i = 0; i < presses; ++i) {
    const double pressed = press_f6();
    while (stamps[RECEIVED] == 0 && now_ms() - pressed < 2000) Sleep(1);
    Sleep(250);
    for (int s = 0; s < STAGES; ++s) {
      if (stamps[s] != 0) after[s].push_back(stamps[s] - pressed);
    }
    press_f6();
    Sleep(200);
  }
  return after;
}

// The parts of one click, ms each, over `clicks` clicks.
void time_click_parts(int clicks) {
  std::vector<double> screen, pointer, send, pointer_after;
  std::thread([&] {
    POINT at;
    GetCursorPos(&at);  // this thread's first read opens its connection to the display
    for (int i = 0; i < clicks; ++i) {
      Sleep(450);
      double t = now_ms();
      win32::virtual_screen();
      screen.push_back(now_ms() - t);
      t = now_ms();
      GetCursorPos(&at);
      pointer.push_back(now_ms() - t);
      auto events = win32::click_events(platform::MouseButton::Left, 1, std::nullopt, {});
      t = now_ms();
      win32::send_input(events, platform::MouseButton::Left);
      send.push_back(now_ms() - t);
      t = now_ms();
      GetCursorPos(&at);
      pointer_after.push_back(now_ms() - t);
    }
  }).join();
  std::printf("the click's parts, each alone, the pointer still for 450 ms (%d clicks, ms):\n",
              clicks);
  for (const auto& [what, v] : {std::pair{"virtual screen read", &screen},
                                {"pointer position read", &pointer},
                                {"SendInput of the click", &send},
                                {"pointer read after it", &pointer_after}}) {
    const bench::Spread sp = bench::spread(*v);
    std::printf("  %-24s n %3zu  p50 %7.3f  p99 %7.3f  max %7.3f\n", what, sp.n, sp.p50, sp.p99,
                sp.max);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const receiver::ReceiverWindow receiver(RECEIVER, on_received);
  win32::set_procedure_probe(&probe);

  platform::Platform platform = win32::make_platform();
  platform.clock = std::make_unique<StampedClock>();
  platform.clicker = std::make_unique<StampedClicker>();
  platform.keyboard = std::make_unique<StampedHooks>();
  platform.clicker->set_fail_safe(true);  // as the program's entry does
  std::vector<std::vector<double>> after;
  {
    AutoClickerGUI gui(platform);
    SetCursorPos((RECEIVER.left + RECEIVER.right) / 2, (RECEIVER.top + RECEIVER.bottom) / 2);
    std::thread keyboard([&] {
      Sleep(1000);  // the windows settle
      after = press_and_stamp(presses);
      gui.tk.invoke([&] { gui.root->destroy(); });
    });
    gui.run();
    keyboard.join();
  }
  win32::set_procedure_probe(nullptr);

  std::printf(
      "hotkey press to first click, step by step in one process, %d presses (ms after "
      "the press):\n",
      presses);
  for (int s = 0; s < STAGES; ++s) {
    const bench::Spread sp = bench::spread(after[s]);
    std::printf("  %-18s n %3zu  p50 %7.3f  p99 %7.3f  max %7.3f\n", STAGE_NAMES[s], sp.n, sp.p50,
                sp.p99, sp.max);
  }
  // The first presses of the program's life, and its slowest, step by step.
  const auto show = [&](const char* what, std::size_t i) {
    std::printf("  %s:", what);
    for (int s = 0; s < STAGES; ++s) {
      if (i < after[s].size()) std::printf(" %s %.2f", STAGE_NAMES[s], after[s][i]);
    }
    std::printf("\n");
  };
  if (after[RECEIVED].size() == static_cast<std::size_t>(presses)) {
    std::size_t slowest = 0;
    for (std::size_t i = 0; i < after[RECEIVED].size(); ++i) {
      if (after[RECEIVED][i] > after[RECEIVED][slowest]) slowest = i;
    }
    show("the first press", 0);
    if (presses > 1) show("the second press", 1);
    show("the slowest press", slowest);
  }
  time_click_parts(std::min(presses, 20));
  return 0;
}
