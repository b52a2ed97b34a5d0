#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fail_safe.h"
#include "platform/mouse_buttons.h"
#include "platform/win32/clicker/win32_clicker.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/screen/virtual_screen.h"

namespace {

// A plain top-level window that notes the mouse-button messages it gets and whether each came
// with the program's tag.
class Receiver {
 public:
  struct Message {
    UINT id;
    bool tagged;
    POINT at;  // on the screen
  };

  Receiver() {
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Receiver::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MotrelleClickReceiver";
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&wc);
    hwnd_ =
        CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"click receiver", WS_POPUP | WS_VISIBLE,
                        300, 200, 400, 300, nullptr, nullptr, wc.hInstance, this);
    SetForegroundWindow(hwnd_);
    pump();
  }
  ~Receiver() { DestroyWindow(hwnd_); }

  // Serves the window's messages until nothing new has come for a while.
  void pump(DWORD quiet_ms = 300) {
    DWORD last = GetTickCount();
    while (GetTickCount() - last < quiet_ms) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        last = GetTickCount();
      }
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
  }
  std::vector<UINT> ids() const {
    std::vector<UINT> out;
    for (const Message& m : messages_) out.push_back(m.id);
    return out;
  }
  const std::vector<Message>& messages() const { return messages_; }
  void clear() { messages_.clear(); }
  POINT centre() const { return {500, 350}; }

 private:
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
      SetWindowLongPtrW(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    }
    auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self && msg >= WM_LBUTTONDOWN && msg <= WM_MBUTTONDBLCLK) {
      POINT at{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
      ClientToScreen(hwnd, &at);
      self->messages_.push_back({msg, GetMessageExtraInfo() == win32::INJECTED_TAG, at});
      return 0;
    }
    if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  HWND hwnd_ = nullptr;
  std::vector<Message> messages_;
};

class ClickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clicker->set_fail_safe(true);
    point_at(receiver.centre());
  }
  // Moves the pointer as a user's hand would: not through the clicker.
  void point_at(POINT p) {
    const platform::ScreenPoint to = platform::to_absolute({p.x, p.y}, win32::virtual_screen());
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = to.x;
    move.mi.dy = to.y;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
    ASSERT_EQ(SendInput(1, &move, sizeof move), 1u);
    receiver.pump();
  }
  Receiver receiver;
  std::unique_ptr<platform::SyntheticClicker> clicker = win32::make_clicker();
};

TEST_F(ClickerTest, EachButtonClicksAtThePointerWithTaggedInput) {
  struct Case {
    const char* button;
    std::vector<UINT> expected;
  };
  const Case cases[] = {{"left", {WM_LBUTTONDOWN, WM_LBUTTONUP}},
                        {"right", {WM_RBUTTONDOWN, WM_RBUTTONUP}},
                        {"middle", {WM_MBUTTONDOWN, WM_MBUTTONUP}}};
  for (const Case& c : cases) {
    receiver.clear();
    clicker->click(c.button);
    receiver.pump();
    EXPECT_EQ(receiver.ids(), c.expected) << c.button;
    for (const auto& m : receiver.messages()) EXPECT_TRUE(m.tagged) << c.button;
  }
}

TEST_F(ClickerTest, ADoubleClickArrivesAsOne) {
  clicker->double_click("left");
  receiver.pump();
  EXPECT_EQ(receiver.ids(),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  receiver.clear();
  clicker->double_click("right");
  receiver.pump();
  EXPECT_EQ(receiver.ids(),
            (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
}

TEST_F(ClickerTest, AnUnknownButtonIsRefusedByName) {
  try {
    clicker->click("Left");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Left\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(clicker->double_click("x1"), std::runtime_error);
  receiver.pump();
  EXPECT_TRUE(receiver.ids().empty());
}

// Every click aimed at a point lands there, the first one included, wherever the pointer was.
TEST_F(ClickerTest, AimedClicksLandOnTheExactPixelFromTheFirstOn) {
  struct Case {
    POINT from;
    POINT at;
    bool double_click;
  };
  const Case cases[] = {{{20, 20}, {301, 201}, false},
                        {{1000, 700}, {699, 499}, false},
                        {{500, 350}, {512, 333}, true},
                        {{1200, 100}, {350, 480}, true}};
  for (const Case& c : cases) {
    point_at(c.from);
    receiver.clear();
    clicker->click_at({c.at.x, c.at.y}, "left", c.double_click);
    receiver.pump(150);
    ASSERT_EQ(receiver.messages().size(), c.double_click ? 4u : 2u) << c.at.x << ',' << c.at.y;
    for (const auto& m : receiver.messages()) {
      EXPECT_EQ(m.at.x, c.at.x);
      EXPECT_EQ(m.at.y, c.at.y);
      EXPECT_TRUE(m.tagged);
    }
    POINT now{};
    GetCursorPos(&now);
    EXPECT_EQ(now.x, c.at.x);
    EXPECT_EQ(now.y, c.at.y);
  }
}

TEST_F(ClickerTest, TheFailSafeRefusesAClickInACornerOnly) {
  const platform::ScreenRect screen = win32::virtual_screen();
  const POINT corners[] = {{screen.left, screen.top},
                           {screen.left + screen.width - 1, screen.top},
                           {screen.left, screen.top + screen.height - 1},
                           {screen.left + screen.width - 1, screen.top + screen.height - 1}};
  for (POINT corner : corners) {
    point_at(corner);
    try {
      clicker->click("left");
      ADD_FAILURE() << "clicked in the corner " << corner.x << ',' << corner.y;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), std::string(platform::FAIL_SAFE_REFUSAL));
    }
    EXPECT_THROW(clicker->double_click("left"), std::runtime_error);
    // The stop gesture holds for a click aimed elsewhere: the pointer is judged before the move.
    EXPECT_THROW(clicker->click_at({500, 350}, "left", false), std::runtime_error);
  }
  // A click aimed at a corner is refused with its own text, and the pointer stays put.
  point_at(receiver.centre());
  try {
    clicker->click_at({screen.left, screen.top}, "left", false);
    ADD_FAILURE() << "clicked at the corner";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is in a corner of the screen"), std::string::npos)
        << e.what();
  }
  POINT now{};
  GetCursorPos(&now);
  EXPECT_EQ(now.x, receiver.centre().x);
  point_at(receiver.centre());
  receiver.clear();
  clicker->click("left");
  receiver.pump();
  EXPECT_EQ(receiver.ids(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
