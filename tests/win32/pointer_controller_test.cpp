#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/win32_pointer_controller.h"
#include "platform/win32/screen/virtual_screen.h"

// The playback's pointer: moves, every button's events and wheel turns through SendInput, as a
// window sees them.
namespace {

struct Seen {
  UINT id;
  POINT at;  // screen pixels
  bool tagged;
  WPARAM wp;  // the side button, the wheel's delta
};

POINT message_pos() {
  const DWORD pos = GetMessagePos();
  return {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
}

// A topmost window that notes every pointer message it gets, at its screen position.
class MoveReceiver {
 public:
  static constexpr RECT AREA{300, 200, 700, 500};

  MoveReceiver() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &MoveReceiver::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MotrellePlaybackReceiver";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"playback receiver",
                            WS_POPUP | WS_VISIBLE, AREA.left, AREA.top, AREA.right - AREA.left,
                            AREA.bottom - AREA.top, nullptr, nullptr, wc.hInstance, this);
    SetForegroundWindow(hwnd_);
    pump();
  }
  ~MoveReceiver() { DestroyWindow(hwnd_); }
  MoveReceiver(const MoveReceiver&) = delete;
  MoveReceiver& operator=(const MoveReceiver&) = delete;

  // Serves the window's messages until nothing new has come for a while.
  void pump(DWORD quiet_ms = 200) {
    DWORD last = GetTickCount();
    while (GetTickCount() - last < quiet_ms) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
        last = GetTickCount();
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }
  std::vector<Seen> take() { return std::exchange(seen_, {}); }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<MoveReceiver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) {
      POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ClientToScreen(hwnd, &at);
      // A wheel message should carry screen pixels, but Wine gives client ones: where the
      // pointer was when the message was made says it either way.
      if (msg == WM_MOUSEWHEEL || msg == WM_MOUSEHWHEEL) at = message_pos();
      self->seen_.push_back({msg, at, GetMessageExtraInfo() == win32::INJECTED_TAG, wp});
      return msg == WM_XBUTTONUP || msg == WM_XBUTTONDOWN ? TRUE : 0;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
  std::vector<Seen> seen_;
};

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
  MoveReceiver receiver;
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
  receiver.pump();
  receiver.take();
  MoveHook hook;
  ASSERT_TRUE(hook.installed());
  for (POINT p : path) {
    mouse.move_to(p.x, p.y);
    receiver.pump(30);
  }
  const std::vector<Seen> seen = receiver.take();
  std::size_t next = 0;
  for (const Seen& s : seen) {
    if (s.id != WM_MOUSEMOVE) continue;
    if (next < path.size() && s.at.x == path[next].x && s.at.y == path[next].y) ++next;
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
    receiver.pump(50);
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
    receiver.pump(50);
    GetCursorPos(&at);
  }
  ASSERT_EQ(std::make_pair(at.x, at.y), std::make_pair(350L, 250L));
  const platform::ScreenRect screen = win32::virtual_screen();
  win32::publish_screen({screen.left, screen.top, screen.width * 2, screen.height * 2});
  MoveHook hook;
  ASSERT_TRUE(hook.installed());
  mouse.prepare_first_move(401, 301);
  receiver.pump(50);
  POINT after_prepare{};
  GetCursorPos(&after_prepare);
  EXPECT_EQ(std::make_pair(after_prepare.x, after_prepare.y), std::make_pair(350L, 250L));
  hook.take();
  mouse.move_to(401, 301);
  mouse.move_to(455, 322);
  receiver.pump(50);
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
    UINT down, up;
    WORD x_button;  // which side button, in the messages' wParam
    int key;        // its virtual key
  };
  const Case cases[] = {
      {Left, WM_LBUTTONDOWN, WM_LBUTTONUP, 0, VK_LBUTTON},
      {Right, WM_RBUTTONDOWN, WM_RBUTTONUP, 0, VK_RBUTTON},
      {Middle, WM_MBUTTONDOWN, WM_MBUTTONUP, 0, VK_MBUTTON},
      {Back, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1, VK_XBUTTON1},
      {Forward, WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2, VK_XBUTTON2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::button_name(c.button)));
    mouse.move_to(400, 300);
    receiver.pump();
    receiver.take();
    mouse.press(c.button);
    receiver.pump(30);
    mouse.move_to(420, 310);
    receiver.pump(30);
    mouse.release(c.button);
    receiver.pump();
    std::vector<UINT> buttons;
    bool dragged = false;
    for (const Seen& s : receiver.take()) {
      if (s.id == WM_MOUSEMOVE) {
        dragged = dragged || (s.at.x == 420 && s.at.y == 310 && buttons.size() == 1);
        continue;
      }
      buttons.push_back(s.id);
      EXPECT_TRUE(s.tagged);
      if (c.x_button) {
        EXPECT_EQ(GET_XBUTTON_WPARAM(s.wp), c.x_button);
      }
    }
    EXPECT_EQ(buttons, (std::vector<UINT>{c.down, c.up}));
    EXPECT_TRUE(dragged) << "no move with the button down";
    EXPECT_EQ(GetAsyncKeyState(c.key) & 0x8000, 0) << "the button stayed down";
  }
}

TEST_F(PointerControllerTest, WheelTurnsArriveWithTheirDeltaWhereThePointerWasPut) {
  using platform::WheelAxis;
  mouse.move_to(450, 350);
  receiver.pump();
  receiver.take();
  mouse.move_to(460, 360);
  mouse.turn_wheel(WheelAxis::Vertical, -120);
  mouse.turn_wheel(WheelAxis::Vertical, 360);
  mouse.turn_wheel(WheelAxis::Horizontal, 30);
  receiver.pump();
  std::vector<std::pair<UINT, int>> turns;
  for (const Seen& s : receiver.take()) {
    if (s.id != WM_MOUSEWHEEL && s.id != WM_MOUSEHWHEEL) continue;
    turns.emplace_back(s.id, GET_WHEEL_DELTA_WPARAM(s.wp));
    EXPECT_TRUE(s.tagged);
    EXPECT_EQ(std::make_pair(s.at.x, s.at.y), std::make_pair(460L, 360L));
  }
  EXPECT_EQ(turns, (std::vector<std::pair<UINT, int>>{
                       {WM_MOUSEWHEEL, -120}, {WM_MOUSEWHEEL, 360}, {WM_MOUSEHWHEEL, 30}}));
}

}  // namespace
