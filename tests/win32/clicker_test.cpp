#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "clicker/mouse_buttons.h"
#include "platform/win32/clicker/win32_clicker.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"

namespace {

// A plain top-level window that notes the mouse-button messages it gets and whether each came
// with the program's tag.
class Receiver {
 public:
  struct Message {
    UINT id;
    bool tagged;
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
      self->messages_.push_back({msg, GetMessageExtraInfo() == win32::INJECTED_TAG});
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
    clicker_->set_fail_safe(true);
    point_at(receiver_.centre());
  }
  void point_at(POINT p) {
    clicker_->move_to(p.x, p.y);
    receiver_.pump();
  }
  Receiver receiver_;
  std::unique_ptr<platform::SyntheticClicker> clicker_ = win32::make_clicker();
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
    receiver_.clear();
    clicker_->click(c.button);
    receiver_.pump();
    EXPECT_EQ(receiver_.ids(), c.expected) << c.button;
    for (const auto& m : receiver_.messages()) EXPECT_TRUE(m.tagged) << c.button;
  }
}

TEST_F(ClickerTest, ADoubleClickArrivesAsOne) {
  clicker_->double_click("left");
  receiver_.pump();
  EXPECT_EQ(receiver_.ids(),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  receiver_.clear();
  clicker_->double_click("right");
  receiver_.pump();
  EXPECT_EQ(receiver_.ids(),
            (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP}));
}

TEST_F(ClickerTest, AnUnknownButtonIsRefusedByName) {
  try {
    clicker_->click("Left");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Left\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(clicker_->double_click("x1"), std::runtime_error);
  receiver_.pump();
  EXPECT_TRUE(receiver_.ids().empty());
}

TEST_F(ClickerTest, PointerMovesLandOnTheExactPixel) {
  for (POINT p : {POINT{301, 201}, POINT{699, 499}, POINT{512, 333}}) {
    clicker_->move_to(p.x, p.y);
    receiver_.pump(100);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, p.x);
    EXPECT_EQ(at.y, p.y);
  }
}

TEST_F(ClickerTest, TheFailSafeRefusesAClickInACornerOnly) {
  const clicker::ScreenRect screen = win32::virtual_screen();
  const POINT corners[] = {{screen.left, screen.top},
                           {screen.left + screen.width - 1, screen.top},
                           {screen.left, screen.top + screen.height - 1},
                           {screen.left + screen.width - 1, screen.top + screen.height - 1}};
  for (POINT corner : corners) {
    point_at(corner);
    try {
      clicker_->click("left");
      ADD_FAILURE() << "clicked in the corner " << corner.x << ',' << corner.y;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), std::string(clicker::FAIL_SAFE_REFUSAL));
    }
    EXPECT_THROW(clicker_->double_click("left"), std::runtime_error);
  }
  point_at(receiver_.centre());
  receiver_.clear();
  clicker_->click("left");
  receiver_.pump();
  EXPECT_EQ(receiver_.ids(), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

}  // namespace
