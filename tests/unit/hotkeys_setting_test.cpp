#include <gtest/gtest.h>

#include "option_windows_fixture.h"

// The Hotkeys Setting window: the playback's and the recording's keys.
namespace {

TEST_F(OptionWindowsTest, HotkeysWindowListsThePlaybackAndRecordKeys) {
  const auto window = choose({"Options", "Settings", "Hotkeys"});
  ASSERT_TRUE(window);
  const Strings texts[] = {{"Playback/Stop", "CTRL+1"}, {"Record/Stop", "CTRL+3"}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      const auto label = widget(*window, texts[row][column]);
      ASSERT_TRUE(label);
      EXPECT_EQ(label->grid_options()->row, row);
      EXPECT_EQ(label->grid_options()->column, column);
      EXPECT_EQ(label->grid_options()->padx, ui::Pad(10));
      EXPECT_EQ(label->grid_options()->pady, ui::Pad(5));
    }
  }
  // Its two rows and the button row need more than the 150 px it asks for.
  EXPECT_GT(window->size().h, 150);
  press(*window, "Ok");
  EXPECT_FALSE(window->alive());
}

}  // namespace
