#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/playback_run.h"
#include "option_windows_fixture.h"

// The Speed Setting window: its slider sets the playback speed at every move.
namespace {

TEST_F(OptionWindowsTest, SpeedSliderSetsTheSpeedAtEveryMoveAndClosingKeepsIt) {
  auto window = choose({"Options", "Playback", "Speed"});
  ASSERT_TRUE(window);
  auto slider = only<ui::Slider>(*window);
  ASSERT_TRUE(slider);
  EXPECT_EQ(slider->from(), 0.1);
  EXPECT_EQ(slider->to(), 10.0);
  EXPECT_EQ(slider->steps(), 99);
  EXPECT_DOUBLE_EQ(slider->value(), 1.0);
  EXPECT_TRUE(widget(*window, "Speed: 1.0X"));
  // The slider fills the width 20 px in; the label is centred 10 px under its 20 px margin.
  EXPECT_EQ(slider->rect().x, 20);
  EXPECT_EQ(slider->rect().y, 20);
  EXPECT_EQ(slider->rect().w, 260);
  const auto label = widget(*window, "Speed: 1.0X");
  EXPECT_EQ(label->rect().y, slider->rect().y + slider->rect().h + 20 + 10);
  EXPECT_EQ(label->rect().x, (300 - label->rect().w) / 2);

  struct Move {
    double to;
    std::string label;
    double speed;
  };
  const std::vector<Move> moves = {
      {2.5, "Speed: 2.5X", 2.5},  {2.46, "Speed: 2.5X", 2.5},   {0.0, "Speed: 0.1X", 0.1},
      {-3.0, "Speed: 0.1X", 0.1}, {10.0, "Speed: 10.0X", 10.0}, {25.0, "Speed: 10.0X", 10.0},
      {0.7, "Speed: 0.7X", 0.7},  {2.5, "Speed: 2.5X", 2.5},
  };
  for (const Move& m : moves) {
    slider->move_to(m.to);
    EXPECT_EQ(label->text(), m.label) << m.to;
    EXPECT_DOUBLE_EQ(app->playback_speed, m.speed) << m.to;
  }
  press(*window, "Cancel");
  EXPECT_DOUBLE_EQ(app->playback_speed, 2.5);

  window = choose({"Options", "Playback", "Speed"});
  slider = only<ui::Slider>(*window);
  EXPECT_DOUBLE_EQ(slider->value(), 2.5);
  EXPECT_TRUE(widget(*window, "Speed: 2.5X"));
  slider->move_to(4.0);
  window->request_close();
  EXPECT_DOUBLE_EQ(app->playback_speed, 4.0);
  window = choose({"Options", "Playback", "Speed"});
  only<ui::Slider>(*window)->move_to(0.5);
  press(*window, "Ok");
  EXPECT_DOUBLE_EQ(app->playback_speed, 0.5);
}

TEST_F(OptionWindowsTest, APlaybackAfterwardsRunsAtTheSpeedSet) {
  const auto window = choose({"Options", "Playback", "Speed"});
  ASSERT_TRUE(window);
  only<ui::Slider>(*window)->move_to(2.5);
  press(*window, "Cancel");
  app->events.append(macro::RecordedEvent::move(1, 1, 50.0));
  app->events.append(macro::RecordedEvent::move(2, 2, 51.0));
  ASSERT_TRUE(hp.toolkit.click(*app->playback_btn));
  ASSERT_TRUE(
      hp.toolkit.pump_until([&] { return app->playback_run && app->playback_run->finished(); }));
  EXPECT_EQ(hp.clock.waits(), std::vector<double>{0.4});
}

}  // namespace
