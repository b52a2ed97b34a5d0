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
