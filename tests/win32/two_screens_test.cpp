#include <gtest/gtest.h>
#include <windows.h>

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "macro/playback_run.h"
#include "platform/headless/headless_platform.h"
#include "platform/mouse_buttons.h"
#include "platform/screen_geometry.h"
#include "platform/wheel.h"
#include "platform/win32/factories.h"
#include "platform/win32/handles.h"
#include "platform/win32/hooks/pointer_hook_event.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/button_flags.h"
#include "platform/win32/screen/virtual_screen.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "tests/support/deadline.h"

// A recording made on a desktop of two monitors, one of them left of the primary (negative
// coordinates), replayed with the real hook, pointer and clock: every replayed move, button
// event and wheel turn lands at the pixel it was recorded at, with its own button or delta. Runs on
// such a desktop only (run_on_two_screens.sh sets MOTRELLE_EXPECT_MONITORS=2); elsewhere it is
// skipped.
namespace {

using win32::PointerAction;
using win32::RawPointer;

// What a hook saw, in the terms of the event: a move's place; a button event's button and place;
// a wheel turn's place, axis and delta.
struct Seen {
  RawPointer event;
  friend bool operator==(const Seen& a, const Seen& b) {
    const RawPointer& p = a.event;
    const RawPointer& q = b.event;
    if (p.action != q.action || p.x != q.x || p.y != q.y) return false;
    if (p.action == PointerAction::Press || p.action == PointerAction::Release) {
      return p.button == q.button;
    }
    return p.action != PointerAction::Wheel || (p.axis == q.axis && p.delta == q.delta);
  }
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    const RawPointer& p = s.event;
    static const char* const ACTIONS[] = {"move", "press", "release", "wheel"};
    out << ACTIONS[static_cast<int>(p.action)];
    if (p.action == PointerAction::Press || p.action == PointerAction::Release) {
      out << ' ' << platform::button_name(p.button);
    }
    if (p.action == PointerAction::Wheel) {
      out << ' ' << platform::axis_name(p.axis) << ' ' << p.delta;
    }
    return out << ' ' << p.x << ',' << p.y;
  }
};

// The program's own input, as a low-level hook on a thread of its own sees it: where the system
// put each tagged move, button event and wheel turn, read as the listener reads the user's.
class TaggedInput {
 public:
  TaggedInput() : quit_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    ready_changed_.wait(lock, [this] { return ready_; });
  }
  ~TaggedInput() {
    SetEvent(quit_.get());
    thread_.join();
  }
  TaggedInput(const TaggedInput&) = delete;
  TaggedInput& operator=(const TaggedInput&) = delete;

  bool installed() const { return installed_; }
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }

 private:
  void run() {
    active = this;
    HHOOK hook = SetWindowsHookExW(WH_MOUSE_LL, &TaggedInput::proc, GetModuleHandleW(nullptr), 0);
    {
      std::lock_guard lock(mutex_);
      installed_ = hook != nullptr;
      ready_ = true;
    }
    ready_changed_.notify_all();
    const HANDLE quit = quit_.get();
    while (MsgWaitForMultipleObjects(1, &quit, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    if (hook) UnhookWindowsHookEx(hook);
    active = nullptr;
  }

  static LRESULT CALLBACK proc(int code, WPARAM wp, LPARAM lp) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && info->dwExtraInfo == win32::INJECTED_TAG && active) {
      MSLLHOOKSTRUCT untagged = *info;
      untagged.dwExtraInfo = 0;
      if (const auto event = win32::pointer_hook_event(wp, untagged)) {
        std::lock_guard lock(active->mutex_);
        active->seen_.push_back({*event});
      }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }

  static inline TaggedInput* active = nullptr;
  win32::UniqueHandle quit_;
  std::mutex mutex_;
  std::condition_variable ready_changed_;
  bool ready_ = false;
  bool installed_ = false;
  std::vector<Seen> seen_;
  std::thread thread_;
};

BOOL CALLBACK add_monitor(HMONITOR, HDC, LPRECT rect, LPARAM out) {
  reinterpret_cast<std::vector<RECT>*>(out)->push_back(*rect);
  return TRUE;
}

std::vector<RECT> monitors() {
  std::vector<RECT> found;
  EnumDisplayMonitors(nullptr, nullptr, &add_monitor, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The user's hand: input that is not ours, each event more than the thinning's 10 ms after the
// one before. A move is absolute across the whole desktop (SetCursorPos makes no input that a
// hook sees there).
void user_input(DWORD flags, DWORD data = 0, platform::ScreenPoint absolute = {}) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = absolute.x;
  input.mi.dy = absolute.y;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  SendInput(1, &input, sizeof input);
  Sleep(30);
}

void user_moves_to(POINT p) {
  user_input(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, 0,
             platform::to_absolute({p.x, p.y}, win32::virtual_screen()));
}

void user_presses(platform::MouseButton button) {
  const win32::ButtonFlags flags = win32::button_flags(button);
  user_input(flags.down, flags.data);
}

void user_releases(platform::MouseButton button) {
  const win32::ButtonFlags flags = win32::button_flags(button);
  user_input(flags.up, flags.data);
}

void user_clicks(platform::MouseButton button) {
  user_presses(button);
  user_releases(button);
}

void user_turns(platform::WheelAxis axis, int delta) {
  user_input(axis == platform::WheelAxis::Vertical ? MOUSEEVENTF_WHEEL : MOUSEEVENTF_HWHEEL,
             static_cast<DWORD>(delta));
}

class TwoScreens : public ::testing::Test {
 protected:
  static constexpr POINT START{100, 100};  // where the pointer is before recording and playing

  void SetUp() override {
    const char* expected = std::getenv("MOTRELLE_EXPECT_MONITORS");
    if (expected == nullptr) GTEST_SKIP() << "not on a desktop of two monitors";
    const std::vector<RECT> found = monitors();
    ASSERT_EQ(found.size(), static_cast<std::size_t>(std::atoi(expected)));
    for (const RECT& r : found) (r.left < 0 ? left_monitor : primary_monitor) = r;
    ASSERT_EQ(primary_monitor.left, 0) << "the primary monitor at 0,0";
    ASSERT_EQ(left_monitor.right, 0) << "the other monitor left of it, at negative x";
    if (const char* dpi = std::getenv("MOTRELLE_EXPECT_DPI")) {
      ASSERT_EQ(GetDpiForSystem(), static_cast<UINT>(std::atoi(dpi)));
    }

    auto backend = std::make_unique<win32::Win32Backend>();
    tk = backend.get();
    hp.platform.toolkit = std::move(backend);
    hp.platform.clock = win32::make_clock();
    hp.platform.pointer_listeners = win32::make_pointer_listeners();
    hp.platform.pointer = win32::make_pointer_controller();
    app = std::make_unique<AutoClickerGUI>(hp.platform);
    app->show_balloon_tip = false;
  }
  void TearDown() override { app.reset(); }

  // Points of both monitors, their outermost pixels among them.
  std::vector<POINT> path() const {
    const LONG bottom = primary_monitor.bottom - 1;
    return {{left_monitor.left, left_monitor.top},
            {left_monitor.left + 1, bottom},
            {(left_monitor.left + left_monitor.right) / 2, 300},
            {-1, 300},
            {0, 300},
            {primary_monitor.right / 2, primary_monitor.bottom / 2},
            {primary_monitor.right - 1, bottom},
            {primary_monitor.right - 1, 0},
            {-2, 1}};
  }

  // Records the path through the real listener: a click of every button and turns of both
  // wheels on each monitor, and a drag with the right button from the left monitor onto the
  // primary one.
  void record() {
    using enum platform::MouseButton;
    using platform::WheelAxis;
    const std::vector<POINT> points = path();
    user_moves_to(START);
    app->start_recording();
    for (std::size_t i = 0; i < points.size(); ++i) {
      user_moves_to(points[i]);
      switch (i) {
        case 1:
          user_clicks(Left);
          user_turns(WheelAxis::Vertical, -120);
          break;
        case 2:
          user_presses(Right);
          break;
        case 3:
          user_turns(WheelAxis::Horizontal, 120);
          user_clicks(Middle);
          break;
        case 5:
          user_releases(Right);
          user_clicks(Back);
          break;
        case 6:
          user_clicks(Forward);
          user_clicks(Right);
          user_turns(WheelAxis::Vertical, 240);
          break;
        case 7:
          user_clicks(Left);
          user_clicks(Middle);
          user_turns(WheelAxis::Horizontal, -120);
          break;
        case 8:
          user_clicks(Back);
          user_clicks(Forward);
          user_clicks(Right);
          break;
        default:
          break;
      }
    }
    Sleep(100);
    app->stop_recording();
  }

  void play() {
    user_moves_to(START);
    app->playback();
    {
      const test_support::Deadline deadline("the playback to finish");
      tk->wait_serving_invokes(
          [this] { return app->playback_run && app->playback_run->finished(); });
    }
    Sleep(200);  // the hook's last events
  }

  RECT primary_monitor{}, left_monitor{};
  headless::HeadlessPlatform hp;
  win32::Win32Backend* tk = nullptr;
  std::unique_ptr<AutoClickerGUI> app;
};

// What the recording's events should make the system see, the pointer starting at `from`: each
// event's move (a move to where the pointer is already shows as none), and each button event and
// wheel turn at the pixel of its event.
std::vector<Seen> expected_of(const std::vector<macro::RecordedEvent>& events, POINT from) {
  std::vector<Seen> out;
  POINT at = from;
  for (const macro::RecordedEvent& e : events) {
    if (e.x != at.x || e.y != at.y)
      out.push_back({{.action = PointerAction::Move, .x = e.x, .y = e.y}});
    at = {e.x, e.y};
    if (e.type == macro::EventKind::Click) {
      out.push_back({{.action = e.pressed ? PointerAction::Press : PointerAction::Release,
                      .button = e.button,
                      .x = e.x,
                      .y = e.y}});
    } else if (e.type == macro::EventKind::Wheel) {
      out.push_back(
          {{.action = PointerAction::Wheel, .x = e.x, .y = e.y, .axis = e.axis, .delta = e.delta}});
    }
  }
  return out;
}

TEST_F(TwoScreens, EveryReplayedMoveButtonAndWheelTurnLandsAtItsRecordedPixelOnBothMonitors) {
  record();
  const std::vector<macro::RecordedEvent> events = app->events.snapshot();
  // The recording holds the path (the display may add echoes of the warps between its points),
  // and every button and both wheels on each monitor.
  std::size_t next = 0;
  std::set<std::pair<bool, int>> pressed, turned;  // left monitor or not, button or axis
  const std::vector<POINT> points = path();
  for (const macro::RecordedEvent& e : events) {
    if (next < points.size() && e.x == points[next].x && e.y == points[next].y) ++next;
    if (e.type == macro::EventKind::Click && e.pressed) {
      pressed.emplace(e.x < 0, static_cast<int>(e.button));
    }
    if (e.type == macro::EventKind::Wheel) turned.emplace(e.x < 0, static_cast<int>(e.axis));
  }
  ASSERT_EQ(next, points.size()) << "recorded the path's points in order";
  EXPECT_EQ(pressed.size(), 2 * std::size(platform::MOUSE_BUTTONS));
  EXPECT_EQ(turned.size(), 4u);

  TaggedInput input;
  ASSERT_TRUE(input.installed());
  play();
  // The playback's first move goes where the pointer already is, and shows as none.
  EXPECT_EQ(input.seen(), expected_of(events, START));
}

}  // namespace
