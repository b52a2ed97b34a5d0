#include <gtest/gtest.h>

#include <string>

#include "option_windows_fixture.h"

// The Other Settings window: the action after a playback and the balloon tip.
namespace {

TEST_F(OptionWindowsTest, OtherSettingsRoundTripChosenAndTypedActions) {
  auto window = choose({"Options", "Settings", "Other"});
  ASSERT_TRUE(window);
  auto action = only<ui::ComboBox>(*window);
  ASSERT_TRUE(action);
  EXPECT_EQ(action->values(),
            (Strings{"Idle", "Quit", "Lock computer", "Log off computer", "Turn off computer",
                     "Standby", "Hibernate (only if supported)"}));
  EXPECT_EQ(action->get(), "Idle");
  EXPECT_TRUE(widget<ui::CheckBox>(*window, "Display balloon tip")->checked());
  // The panel fills the width 20 px in and holds the drop-down across its width.
  const ui::Widget* panel = action->parent();
  EXPECT_EQ(panel->rect().x, 20);
  EXPECT_EQ(panel->rect().w, 260);
  EXPECT_EQ(action->rect().w, 260);

  ASSERT_TRUE(hp.toolkit.type(*action, "Standby"));
  tick(*window, "Display balloon tip");
  press(*window, "Ok");
  EXPECT_EQ(app->completion_action.get(), "Standby");
  EXPECT_FALSE(app->show_balloon_tip);

  for (const std::string typed : {"standby ", "Make tea"}) {
    window = choose({"Options", "Settings", "Other"});
    action = only<ui::ComboBox>(*window);
    ASSERT_TRUE(hp.toolkit.type(*action, typed));
    press(*window, "Ok");
    EXPECT_EQ(app->completion_action.get(), typed);
    window = choose({"Options", "Settings", "Other"});
    EXPECT_EQ(only<ui::ComboBox>(*window)->get(), typed);
    EXPECT_FALSE(widget<ui::CheckBox>(*window, "Display balloon tip")->checked());
    ASSERT_TRUE(hp.toolkit.type(*only<ui::ComboBox>(*window), "Quit"));
    press(*window, "Cancel");
    EXPECT_EQ(app->completion_action.get(), typed);
  }
}

}  // namespace
