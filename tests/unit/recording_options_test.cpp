#include <gtest/gtest.h>

#include <vector>

#include "macro/recorded_event.h"
#include "option_windows_fixture.h"

// The Recording Options window: what a recording takes in, stored on "Ok" only.
namespace {

TEST_F(OptionWindowsTest, RecordingOptionsStoreTheirBoxesOnOkOnly) {
  auto window = choose({"Options", "Recording", "Options"});
  ASSERT_TRUE(window);
  int below = 0;
  for (const char* box : {"Mouse click", "Mouse move", "Mouse wheel", "Delay"}) {
    const auto check = widget<ui::CheckBox>(*window, box);
    ASSERT_TRUE(check);
    EXPECT_TRUE(check->checked()) << box;
    EXPECT_EQ(check->rect().x, 20) << box;
    EXPECT_EQ(check->pack_options()->pady, ui::Pad(10)) << box;
    EXPECT_GT(check->rect().y, below) << box << " is not below the box before it";
    below = check->rect().y;
  }
  tick(*window, "Mouse move");
  press(*window, "Cancel");
  EXPECT_TRUE(app->record_mouse_move);

  window = choose({"Options", "Recording", "Options"});
  EXPECT_TRUE(widget<ui::CheckBox>(*window, "Mouse move")->checked());
  tick(*window, "Mouse move");
  tick(*window, "Mouse wheel");
  tick(*window, "Delay");
  press(*window, "Ok");
  EXPECT_TRUE(app->record_mouse_click);
  EXPECT_FALSE(app->record_mouse_move);
  EXPECT_FALSE(app->record_mouse_wheel);
  EXPECT_FALSE(app->record_delay);

  window = choose({"Options", "Recording", "Options"});
  EXPECT_TRUE(widget<ui::CheckBox>(*window, "Mouse click")->checked());
  EXPECT_FALSE(widget<ui::CheckBox>(*window, "Mouse move")->checked());
  EXPECT_FALSE(widget<ui::CheckBox>(*window, "Mouse wheel")->checked());
  EXPECT_FALSE(widget<ui::CheckBox>(*window, "Delay")->checked());
  tick(*window, "Mouse click");
  tick(*window, "Mouse move");
  tick(*window, "Mouse wheel");
  press(*window, "Ok");
  EXPECT_FALSE(app->record_mouse_click);
  EXPECT_TRUE(app->record_mouse_move);
  EXPECT_TRUE(app->record_mouse_wheel);
}

TEST_F(OptionWindowsTest, RecordingOptionsOkActsInARecordingThatIsGoing) {
  const auto pointer = [this](bool click) {
    hp.clock.advance(0.02);
    if (click) {
      hp.pointer_listeners.click(1, 1, platform::MouseButton::Left, true);
    } else {
      hp.pointer_listeners.move(1, 1);
    }
    hp.pointer_listeners.settle();
  };
  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
  pointer(false);
  const auto window = choose({"Options", "Recording", "Options"});
  ASSERT_TRUE(window);
  tick(*window, "Mouse move");
  pointer(false);  // not stored yet: the window works on a copy
  ASSERT_EQ(app->events.size(), 2U);
  press(*window, "Ok");
  pointer(false);
  pointer(true);
  pointer(false);
  std::vector<macro::EventKind> kinds;
  for (const auto& event : app->events.snapshot()) kinds.push_back(event.type);
  EXPECT_EQ(kinds,
            (std::vector{macro::EventKind::Move, macro::EventKind::Move, macro::EventKind::Click}));
  EXPECT_TRUE(app->recording);
}

}  // namespace
