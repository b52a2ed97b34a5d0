#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fail_safe.h"
#include "platform/mouse_buttons.h"
#include "platform/win32/clicker/win32_clicker.h"
#include "platform/win32/factories.h"
#include "platform/win32/screen/virtual_screen.h"
#include "tests/win32/receiver_log.h"

namespace {

constexpr RECT RECEIVER{300, 200, 700, 500};
constexpr POINT CENTRE{500, 350};

// The presses and releases among what the receiver got, as "left down", "left up",
// "left double", ...
std::vector<std::string> presses(const std::vector<receiver::Event>& events) {
  std::vector<std::string> out;
  for (const receiver::Event& e : events) {
    if (e.kind != receiver::Kind::Down && e.kind != receiver::Kind::Up) continue;
    const char* button = e.button == receiver::Button::Left    ? "left "
                         : e.button == receiver::Button::Right ? "right "
                                                               : "middle ";
    out.push_back(button + std::string(e.kind == receiver::Kind::Up ? "up"
                                       : e.double_click             ? "double"
                                                                    : "down"));
  }
  return out;
}
using Presses = std::vector<std::string>;

class ClickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clicker->set_fail_safe(true);
    point_at(CENTRE);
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
    receiver.settle();
  }
  // Buttons' messages only, as a window sees them: a quick second press is a double click.
  std::vector<receiver::Event> take_presses() {
    receiver.settle();
    std::vector<receiver::Event> out;
    for (const receiver::Event& e : receiver.take()) {
      if (e.kind == receiver::Kind::Down || e.kind == receiver::Kind::Up) out.push_back(e);
    }
    return out;
  }
  receiver_test::ReceiverLog receiver{RECEIVER, /*double_clicks=*/true};
  std::unique_ptr<platform::SyntheticClicker> clicker = win32::make_clicker();
};

TEST_F(ClickerTest, EachButtonClicksAtThePointerWithTaggedInput) {
  struct Case {
    const char* button;
    Presses expected;
  };
  const Case cases[] = {{"left", {"left down", "left up"}},
                        {"right", {"right down", "right up"}},
                        {"middle", {"middle down", "middle up"}}};
  for (const Case& c : cases) {
    receiver.take();
    clicker->click(c.button);
    const std::vector<receiver::Event> got = take_presses();
    EXPECT_EQ(presses(got), c.expected) << c.button;
    for (const auto& e : got) EXPECT_TRUE(receiver_test::tagged(e)) << c.button;
  }
}

TEST_F(ClickerTest, ADoubleClickArrivesAsOne) {
  receiver.take();
  clicker->double_click("left");
  EXPECT_EQ(presses(take_presses()), (Presses{"left down", "left up", "left double", "left up"}));
  clicker->double_click("right");
  EXPECT_EQ(presses(take_presses()),
            (Presses{"right down", "right up", "right double", "right up"}));
}

TEST_F(ClickerTest, AnUnknownButtonIsRefusedByName) {
  try {
    clicker->click("Left");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("\"Left\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(clicker->double_click("x1"), std::runtime_error);
  EXPECT_TRUE(take_presses().empty());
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
    receiver.take();
    clicker->click_at({c.at.x, c.at.y}, "left", c.double_click);
    const std::vector<receiver::Event> got = take_presses();
    ASSERT_EQ(got.size(), c.double_click ? 4u : 2u) << c.at.x << ',' << c.at.y;
    for (const auto& e : got) {
      EXPECT_EQ(e.at.x, c.at.x);
      EXPECT_EQ(e.at.y, c.at.y);
      EXPECT_TRUE(receiver_test::tagged(e));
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
    clicker->read_ahead();  // as a click run reads it just before the click
    EXPECT_THROW(clicker->click("left"), std::runtime_error) << "with the pointer read ahead";
    // The stop gesture holds for a click aimed elsewhere: the pointer is judged before the move.
    EXPECT_THROW(clicker->click_at({500, 350}, "left", false), std::runtime_error);
  }
  // A click aimed at a corner is refused with its own text, and the pointer stays put.
  point_at(CENTRE);
  try {
    clicker->click_at({screen.left, screen.top}, "left", false);
    ADD_FAILURE() << "clicked at the corner";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("is in a corner of the screen"), std::string::npos)
        << e.what();
  }
  POINT now{};
  GetCursorPos(&now);
  EXPECT_EQ(now.x, CENTRE.x);
  point_at(CENTRE);
  receiver.take();
  clicker->click("left");
  clicker->read_ahead();
  clicker->click("left");
  EXPECT_EQ(presses(take_presses()), (Presses{"left down", "left up", "left double", "left up"}));
}

}  // namespace
