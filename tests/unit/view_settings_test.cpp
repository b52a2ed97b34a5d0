#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "option_windows_fixture.h"

// The View Settings window: whether the main window is minimised while playing or recording.
namespace {

TEST_F(OptionWindowsTest, ViewSettingsStoreBothBoxesOnOkOnly) {
  auto window = choose({"Options", "Settings", "View"});
  ASSERT_TRUE(window);
  tick(*window, "Minimized when playing");
  tick(*window, "Minimized when recording");
  window->request_close();
  EXPECT_FALSE(app->minimize_when_playing);
  EXPECT_FALSE(app->minimize_when_recording);

  window = choose({"Options", "Settings", "View"});
  EXPECT_EQ(widget(*window, "Minimized when playing")->rect().x, 20);
  tick(*window, "Minimized when recording");
  press(*window, "Ok");
  EXPECT_FALSE(app->minimize_when_playing);
  EXPECT_TRUE(app->minimize_when_recording);
  window = choose({"Options", "Settings", "View"});
  EXPECT_FALSE(widget<ui::CheckBox>(*window, "Minimized when playing")->checked());
  EXPECT_TRUE(widget<ui::CheckBox>(*window, "Minimized when recording")->checked());
}

// "Minimized when recording" is read when a recording starts and again when it stops.
TEST_F(OptionWindowsTest, ViewSettingsSwitchedDuringARecording) {
  struct Case {
    bool at_start;
    ui::WindowState while_recording, after_stop;
    bool restored_at_stop;
  };
  using enum ui::WindowState;
  const std::vector<Case> cases = {
      {false, Normal, Normal, true},        // switched on: restored, never minimised
      {true, Minimized, Minimized, false},  // switched off: left minimised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at_start);
    app->root->deiconify();
    app->minimize_when_recording = c.at_start;
    ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    EXPECT_EQ(app->root->state(), c.while_recording);
    const auto window = choose({"Options", "Settings", "View"});
    ASSERT_TRUE(window);
    tick(*window, "Minimized when recording");
    press(*window, "Ok");
    EXPECT_EQ(app->minimize_when_recording, !c.at_start);
    const std::size_t ops_before_stop = hp.toolkit.ops().size();
    ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    EXPECT_FALSE(app->recording);
    EXPECT_EQ(app->root->state(), c.after_stop);
    const auto ops = hp.toolkit.ops();
    const bool restored =
        std::find(ops.begin() + static_cast<std::ptrdiff_t>(ops_before_stop), ops.end(),
                  std::make_pair(app->root->id(), ui::WindowOp::Deiconify)) != ops.end();
    EXPECT_EQ(restored, c.restored_at_stop);
  }
}

}  // namespace
