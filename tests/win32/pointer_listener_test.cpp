#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/screen_geometry.h"
#include "platform/win32/factories.h"
#include "platform/win32/hooks/raw_pointer_queue.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/button_flags.h"
#include "tests/contract/pointer_listener_contract.h"

// The real pointer hook on the hook thread, fed by SendInput (low-level hooks see injected input
// too): the listener's contract, then what only the real hook filters out.
namespace {

using namespace std::chrono_literals;

void send(const MOUSEINPUT& mouse) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi = mouse;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void move_to(int x, int y, ULONG_PTR extra = 0) {
  const platform::ScreenRect screen{
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  const platform::ScreenPoint to = platform::to_absolute({x, y}, screen);
  send({.dx = to.x,
        .dy = to.y,
        .dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
        .dwExtraInfo = extra});
}

void win32_button(DWORD flags, ULONG_PTR extra = 0) {
  send({.dwFlags = flags, .dwExtraInfo = extra});
}

void win32_button(platform::MouseButton button, bool pressed, ULONG_PTR extra = 0) {
  const win32::ButtonFlags flags = win32::button_flags(button);
  send({.mouseData = flags.data, .dwFlags = pressed ? flags.down : flags.up, .dwExtraInfo = extra});
}

void win32_wheel(platform::WheelAxis axis, int delta, ULONG_PTR extra = 0) {
  send({.mouseData = static_cast<DWORD>(delta),
        .dwFlags = static_cast<DWORD>(axis == platform::WheelAxis::Vertical ? MOUSEEVENTF_WHEEL
                                                                            : MOUSEEVENTF_HWHEEL),
        .dwExtraInfo = extra});
}

// An untagged move to a spot used for nothing else: once it is seen, all sent before has been.
void drain(const contract::SeenPointer& seen, int x, int y) {
  move_to(x, y);
  ASSERT_TRUE(contract::eventually(
      [&] { return seen.has("move " + std::to_string(x) + "," + std::to_string(y)); }));
}

struct Win32Driver {
  std::unique_ptr<platform::PointerListenerFactory> factory = win32::make_pointer_listeners();
  platform::PointerListenerFactory& listeners() { return *factory; }
  void move(int x, int y) { move_to(x, y); }
  void button(platform::MouseButton button, bool pressed) { win32_button(button, pressed); }
  void wheel(platform::WheelAxis axis, int delta) { win32_wheel(axis, delta); }
};

class PointerListenerTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::PointerListenerFactory> listeners = win32::make_pointer_listeners();
};

TEST_F(PointerListenerTest, UsersInputArrivesButTaggedInputDoesNot) {
  using enum platform::MouseButton;
  using platform::WheelAxis;
  contract::SeenPointer seen;
  const auto listener = listeners->start(seen.callbacks());
  move_to(101, 102);
  win32_button(MOUSEEVENTF_LEFTDOWN);
  move_to(140, 150);
  win32_button(MOUSEEVENTF_LEFTUP);
  // As a playback moves, presses and turns: never the user's.
  move_to(300, 310, win32::INJECTED_TAG);
  for (const platform::MouseButton button : {Left, Right, Middle, Back, Forward}) {
    win32_button(button, true, win32::INJECTED_TAG);
    win32_button(button, false, win32::INJECTED_TAG);
  }
  win32_wheel(WheelAxis::Vertical, -120, win32::INJECTED_TAG);
  win32_wheel(WheelAxis::Horizontal, 120, win32::INJECTED_TAG);
  move_to(160, 170);
  win32_wheel(WheelAxis::Vertical, -240);
  win32_button(MOUSEEVENTF_RIGHTDOWN);
  win32_button(MOUSEEVENTF_RIGHTUP);
  drain(seen, 211, 212);

  EXPECT_EQ(seen.clicks(),
            (std::vector<std::string>{"press left 101,102", "release left 140,150",
                                      "wheel vertical -240 160,170", "press right 160,170",
                                      "release right 160,170"}));
  // Nothing at all where only tagged input went.
  EXPECT_EQ(seen.moves(), (std::vector<std::string>{"move 101,102", "move 140,150", "move 160,170",
                                                    "move 211,212"}));
}

// Moves sent in one call, alternating between two spots beside (x, y).
void moves(int count, int x, int y) {
  const platform::ScreenRect screen{
      GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
      GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  std::vector<INPUT> inputs(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const platform::ScreenPoint to = platform::to_absolute({x + i % 2, y}, screen);
    inputs[i].type = INPUT_MOUSE;
    inputs[i].mi = {.dx = to.x,
                    .dy = to.y,
                    .dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK};
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(count), inputs.data(), sizeof(INPUT)),
            static_cast<UINT>(count));
}

// The dispatcher held in a callback while the hook fills its queue: the events that find it
// full are dropped, the left button's release among them, and the listener says so before the
// next event, with the buttons as the system has them then: none.
TEST_F(PointerListenerTest, EventsAFullQueueDroppedAreReportedWithTheButtonsHeld) {
  constexpr int CAPACITY = static_cast<int>(win32::RawPointerQueue::CAPACITY);
  contract::SeenPointer seen;
  platform::PointerCallbacks callbacks = seen.callbacks();
  std::atomic<bool> held{false};
  std::atomic<bool> let_go{false};
  callbacks.on_move = [&, seen_move = callbacks.on_move](int x, int y) {
    if (x == 40 && y == 40 && !let_go) {
      held = true;
      while (!let_go) std::this_thread::sleep_for(1ms);
    }
    seen_move(x, y);
  };
  const auto listener = listeners->start(callbacks);
  move_to(40, 40);
  ASSERT_TRUE(contract::eventually([&] { return held.load(); }));
  win32_button(MOUSEEVENTF_LEFTDOWN);
  moves(CAPACITY, 300, 300);  // one more than there is room for, after the press
  win32_button(MOUSEEVENTF_LEFTUP);
  moves(10, 300, 300);
  let_go = true;
  // The blocked move, the press and the moves that fitted, before the next move can find room.
  ASSERT_TRUE(contract::eventually([&] { return seen.lines().size() >= CAPACITY + 1; }));
  drain(seen, 211, 212);

  const std::vector<std::string> clicks = seen.clicks();
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], "press left 40,40");
  EXPECT_EQ(clicks[1].rfind("lost ", 0), 0u);
  EXPECT_EQ(clicks[1].substr(clicks[1].find(" held")), " held");
  EXPECT_GE(std::stoi(clicks[1].substr(5)), 12);
  const std::vector<std::string> lines = seen.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], clicks[1]);  // just before the move that drained it
}

TEST_F(PointerListenerTest, KeyboardAndPointerHooksWorkSideBySide) {
  auto keyboard = win32::make_keyboard_hooks();
  std::atomic<int> keys{0};
  keyboard->add_key_hook([&](const platform::KeyEvent& e) {
    if (e.name == "f24" && e.down) ++keys;
  });
  contract::SeenPointer seen;
  const auto listener = listeners->start(seen.callbacks());
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = VK_F24;
  ASSERT_EQ(SendInput(1, &key, sizeof key), 1u);
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(1, &key, sizeof key), 1u);
  drain(seen, 120, 130);
  EXPECT_TRUE(contract::eventually([&] { return keys == 1; }));
  keyboard.reset();  // the keyboard going leaves the pointer hook running
  drain(seen, 125, 135);
}

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PointerListenerContract, Win32Driver);
}  // namespace contract
