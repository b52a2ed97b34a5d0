#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/win32_pointer_controller.h"
#include "platform/win32/screen/virtual_screen.h"
#include "tests/win32/receiver_log.h"

// The playback's pointer: moves, every button's events and wheel turns through SendInput, as a
// window sees them.
namespace {

constexpr RECT RECEIVER{300, 200, 700, 500};

// Where the system put each tagged move, as a low-level hook of this thread sees it.
class MoveHook {
 public:
  MoveHook() {
    active = this;
    hook_ = SetWindowsHookExW(WH_MOUSE_LL, &MoveHook::proc, GetModuleHandleW(nullptr), 0);
  }
  ~MoveHook() {
    UnhookWindowsHookEx(hook_);
    active = nullptr;
  }
  MoveHook(const MoveHook&) = delete;
  MoveHook& operator=(const MoveHook&) = delete;
  bool installed() const { return hook_ != nullptr; }
  std::vector<POINT> take() { return std::exchange(moves_, {}); }

 private:
  static LRESULT CALLBACK proc(int code, WPARAM wp, LPARAM lp) {
    const auto* info = reinterpret_cast<const MSLLHOOKSTRUCT*>(lp);
    if (code == HC_ACTION && wp == WM_MOUSEMOVE && info->dwExtraInfo == win32::INJECTED_TAG &&
        active) {
      active->moves_.push_back(info->pt);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
  static inline MoveHook* active = nullptr;
  HHOOK hook_ = nullptr;
  std::vector<POINT> moves_;
};

class PointerControllerTest : public ::testing::Test {
 protected:
  receiver_test::ReceiverLog receiver{RECEIVER};
  win32::Win32PointerController mouse;
};

// The window coalesces moves it has not yet read, as any window does, so the path is sent at a
// pace. Under Wine the display echoes each warp with an untagged move of its own, which may take
// the tagged one's place in the window's queue, and adds stray moves back to earlier points: the
// window's moves are looked for in order, tagged or not, and the tag is read where nothing
// merges events, in a low-level hook.
TEST_F(PointerControllerTest, MovesArriveAtTheSentPixelsInOrder) {
  const std::vector<POINT> path = {{301, 201}, {302, 201}, {450, 333}, {699, 499}, {500, 350}};
  mouse.move_to(310, 210);
  receiver.settle();
  receiver.take();
  MoveHook hook;
  ASSERT_TRUE(hook.installed());
  for (POINT p : path) {
    mouse.move_to(p.x, p.y);
    receiver.settle(30);
  }
  std::size_t next = 0;
  for (const receiver::Event& e : receiver.take()) {
    if (e.kind != receiver::Kind::Move) continue;
    if (next < path.size() && e.at.x == path[next].x && e.at.y == path[next].y) ++next;
  }
  EXPECT_EQ(next, path.size()) << "arrived in order: " << next << " of " << path.size();
  const std::vector<POINT> tagged = hook.take();
  ASSERT_EQ(tagged.size(), path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    EXPECT_EQ(std::make_pair(tagged[i].x, tagged[i].y), std::make_pair(path[i].x, path[i].y));
  }
}

TEST_F(PointerControllerTest, TheFirstAndLastPixelsOfTheDesktopAreExact) {
  const platform::ScreenRect screen = win32::virtual_screen();
  const int right = screen.left + screen.width - 1;
  const int bottom = screen.top + screen.height - 1;
  struct Case {
    POINT sent, expected;
  };
  const Case cases[] = {
      {{screen.left, screen.top}, {screen.left, screen.top}},
      {{right, bottom}, {right, bottom}},
      {{screen.left + 1, bottom - 1}, {screen.left + 1, bottom - 1}},
      {{right - 1, screen.top + 1}, {right - 1, screen.top + 1}},
      {{screen.left - 50, bottom + 50}, {screen.left, bottom}},  // off the desktop: its edge
  };
  MoveHook hook;
  ASSERT_TRUE(hook.installed());
  for (const Case& c : cases) {
    mouse.move_to(c.sent.x, c.sent.y);
    receiver.settle(50);
    const std::vector<POINT> seen = hook.take();
    ASSERT_EQ(seen.size(), 1u) << c.sent.x << ',' << c.sent.y;
    EXPECT_EQ(seen[0].x, c.expected.x) << c.sent.x << ',' << c.sent.y;
    EXPECT_EQ(seen[0].y, c.expected.y) << c.sent.x << ',' << c.sent.y;
  }
}

// A playback's start reads the screen afresh (what was published before, a display since
// changed, does not misplace its moves), and makes its first move where the pointer already
// is: the first recorded position is reached at its own time, not before the playback's clock.
TEST_F(PointerControllerTest, APlaybacksStartReadsTheScreenAndLeavesThePointerWhereItIs) {
  // Until the pointer stays there: Wine's stray moves back to earlier points move it too.
  POINT at{};
  for (int i = 0; i < 20 && !(at.x == 350 && at.y == 250); ++i) {
    mouse.move_to(350, 250);
    receiver.settle(50);
    GetCursorPos(&at);
  }
  ASSERT_EQ(std::make_pair(at.x, at.y), std::make_pair(350L, 250L));
  const platform::ScreenRect screen = win32::virtual_screen();
  win32::publish_screen({screen.left, screen.top, screen.width * 2, screen.height * 2});
  MoveHook hook;
  ASSERT_TRUE(hook.installed());
  mouse.prepare_first_move(401, 301);
  receiver.settle(50);
  POINT after_prepare{};
  GetCursorPos(&after_prepare);
  EXPECT_EQ(std::make_pair(after_prepare.x, after_prepare.y), std::make_pair(350L, 250L));
  hook.take();
  mouse.move_to(401, 301);
  mouse.move_to(455, 322);
  receiver.settle(50);
  const std::vector<POINT> seen = hook.take();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::make_pair(seen[0].x, seen[0].y), std::make_pair(401L, 301L));
  EXPECT_EQ(std::make_pair(seen[1].x, seen[1].y), std::make_pair(455L, 322L));
}

// A drag with each button, at a player's pace: the window reads each event before the next
// comes, so that the move is not merged with what follows it.
TEST_F(PointerControllerTest, EachButtonsPressAndReleaseArriveAsItsOwnTaggedMessages) {
  using enum platform::MouseButton;
  struct Case {
    platform::MouseButton button;
    receiver::Button seen;  // as the window names it
    int key;                // its virtual key
  };
  const Case cases[] = {
      {Left, receiver::Button::Left, VK_LBUTTON},
      {Right, receiver::Button::Right, VK_RBUTTON},
      {Middle, receiver::Button::Middle, VK_MBUTTON},
      {Back, receiver::Button::Back, VK_XBUTTON1},
      {Forward, receiver::Button::Forward, VK_XBUTTON2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::button_name(c.button)));
    mouse.move_to(400, 300);
    receiver.settle();
    receiver.take();
    mouse.press(c.button);
    receiver.settle(30);
    mouse.move_to(420, 310);
    receiver.settle(30);
    mouse.release(c.button);
    receiver.settle();
    std::vector<receiver::Kind> buttons;
    bool dragged = false;
    for (const receiver::Event& e : receiver.take()) {
      if (e.kind == receiver::Kind::Move) {
        dragged = dragged || (e.at.x == 420 && e.at.y == 310 && buttons.size() == 1);
        continue;
      }
      buttons.push_back(e.kind);
      EXPECT_TRUE(receiver_test::tagged(e));
      EXPECT_EQ(e.button, c.seen);
    }
    EXPECT_EQ(buttons, (std::vector{receiver::Kind::Down, receiver::Kind::Up}));
    EXPECT_TRUE(dragged) << "no move with the button down";
    EXPECT_EQ(GetAsyncKeyState(c.key) & 0x8000, 0) << "the button stayed down";
  }
}

TEST_F(PointerControllerTest, WheelTurnsArriveWithTheirDeltaWhereThePointerWasPut) {
  using platform::WheelAxis;
  mouse.move_to(450, 350);
  receiver.settle();
  receiver.take();
  mouse.move_to(460, 360);
  mouse.turn_wheel(WheelAxis::Vertical, -120);
  mouse.turn_wheel(WheelAxis::Vertical, 360);
  mouse.turn_wheel(WheelAxis::Horizontal, 30);
  receiver.settle();
  std::vector<std::pair<bool, int>> turns;  // horizontal, delta
  for (const receiver::Event& e : receiver.take()) {
    if (e.kind != receiver::Kind::Wheel) continue;
    turns.emplace_back(e.horizontal, e.delta);
    EXPECT_TRUE(receiver_test::tagged(e));
    EXPECT_EQ(std::make_pair(e.at.x, e.at.y), std::make_pair(460L, 360L));
  }
  EXPECT_EQ(turns, (std::vector<std::pair<bool, int>>{{false, -120}, {false, 360}, {true, 30}}));
}

}  // namespace
