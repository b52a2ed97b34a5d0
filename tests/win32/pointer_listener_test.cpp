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

// The real pointer hook on the hook thread, fed by SendInput (low-level hooks see injected input
// too): what arrives at the callbacks, and what never does.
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

void button(DWORD flags, ULONG_PTR extra = 0) { send({.dwFlags = flags, .dwExtraInfo = extra}); }

template <class Done>
bool eventually(Done done) {
  for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return done();
}

// What a listener's callbacks saw, as "move 10,20" and "press right 10,20" lines.
class Seen {
 public:
  platform::PointerCallbacks callbacks() {
    return {.on_move = [this](int x, int y) { add("move " + at(x, y)); },
            .on_click =
                [this](int x, int y, const std::string& button, bool pressed) {
                  add((pressed ? "press " : "release ") + button + " " + at(x, y));
                }};
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  std::vector<std::string> clicks() const {
    std::vector<std::string> found;
    for (const auto& line : lines()) {
      if (line.rfind("move", 0) != 0) found.push_back(line);
    }
    return found;
  }

 private:
  static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// An untagged move to a spot used for nothing else: once it is seen, all sent before has been.
void drain(const Seen& seen, int x, int y) {
  move_to(x, y);
  ASSERT_TRUE(
      eventually([&] { return seen.has("move " + std::to_string(x) + "," + std::to_string(y)); }));
}

class PointerListenerTest : public ::testing::Test {
 protected:
  std::unique_ptr<platform::PointerListenerFactory> listeners = win32::make_pointer_listeners();
};

TEST_F(PointerListenerTest, UsersMovesAndButtonsArriveButTaggedInputAndWheelsDoNot) {
  Seen seen;
  const auto listener = listeners->start(seen.callbacks());
  move_to(101, 102);
  button(MOUSEEVENTF_LEFTDOWN);
  move_to(140, 150);
  button(MOUSEEVENTF_LEFTUP);
  move_to(300, 310, win32::INJECTED_TAG);  // as a playback moves: never the user's
  button(MOUSEEVENTF_LEFTDOWN, win32::INJECTED_TAG);
  button(MOUSEEVENTF_LEFTUP, win32::INJECTED_TAG);
  send({.mouseData = static_cast<DWORD>(-WHEEL_DELTA), .dwFlags = MOUSEEVENTF_WHEEL});
  send({.mouseData = WHEEL_DELTA, .dwFlags = MOUSEEVENTF_HWHEEL});
  move_to(160, 170);
  button(MOUSEEVENTF_RIGHTDOWN);
  button(MOUSEEVENTF_RIGHTUP);
  drain(seen, 211, 212);

  EXPECT_EQ(seen.clicks(),
            (std::vector<std::string>{"press left 101,102", "release left 140,150",
                                      "press right 160,170", "release right 160,170"}));
  // The moves in the order sent; nothing at all where only tagged input and the wheels went.
  std::vector<std::string> moves;
  for (const auto& line : seen.lines()) {
    if (line.rfind("move", 0) == 0 && (moves.empty() || moves.back() != line))
      moves.push_back(line);
    EXPECT_EQ(line.find("300,310"), std::string::npos) << line;
  }
  EXPECT_EQ(moves, (std::vector<std::string>{"move 101,102", "move 140,150", "move 160,170",
                                             "move 211,212"}));
}

TEST_F(PointerListenerTest, StopEndsOnlyThatListenerAndTheNextOneHears) {
  Seen first;
  auto listener = listeners->start(first.callbacks());
  drain(first, 50, 60);
  listener->stop();
  move_to(70, 80);
  button(MOUSEEVENTF_LEFTDOWN);
  button(MOUSEEVENTF_LEFTUP);

  Seen second;
  const auto next = listeners->start(second.callbacks());
  listener.reset();  // the old one going leaves the new one's hook in place
  drain(second, 90, 100);
  EXPECT_FALSE(first.has("move 70,80"));
  EXPECT_TRUE(first.clicks().empty());
  EXPECT_FALSE(second.has("move 70,80"));
}

TEST_F(PointerListenerTest, StopDoesNotWaitForACallbackUnderWay) {
  std::atomic<bool> in_callback{false};
  std::atomic<bool> let_go{false};  // set only once stop() has returned
  auto listener = listeners->start({.on_move = [&](int, int) {
    in_callback = true;
    while (!let_go) std::this_thread::sleep_for(1ms);
  }});
  move_to(33, 44);
  ASSERT_TRUE(eventually([&] { return in_callback.load(); }));
  listener->stop();  // a stop that waited for the callback would never return
  let_go = true;
  listener.reset();
}

TEST_F(PointerListenerTest, KeyboardAndPointerHooksWorkSideBySide) {
  auto keyboard = win32::make_keyboard_hooks();
  std::atomic<int> keys{0};
  keyboard->add_key_hook([&](const platform::KeyEvent& e) {
    if (e.name == "f24" && e.down) ++keys;
  });
  Seen seen;
  const auto listener = listeners->start(seen.callbacks());
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = VK_F24;
  ASSERT_EQ(SendInput(1, &key, sizeof key), 1u);
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(1, &key, sizeof key), 1u);
  drain(seen, 120, 130);
  EXPECT_TRUE(eventually([&] { return keys == 1; }));
  keyboard.reset();  // the keyboard going leaves the pointer hook running
  drain(seen, 125, 135);
}

}  // namespace
