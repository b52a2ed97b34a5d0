#include <gtest/gtest.h>

#include <memory>

#include "app_fixture.h"

// The Record & Playback window as the main window's button opens it.
namespace {

class RecordPlaybackWindowTest : public AppTest {
 protected:
  std::shared_ptr<ui::Window> open() {
    EXPECT_TRUE(hp.toolkit.click(*app->record_playback_button));
    return app->record_playback_window;
  }
};

TEST_F(RecordPlaybackWindowTest, OpensAboveTheMainWindowHoldingTheGrab) {
  const auto window = open();
  ASSERT_TRUE(window && window->alive());
  EXPECT_EQ(window->title(), "Motrelle");
  EXPECT_EQ(window->size(), (ui::Size{400, 300}));
  EXPECT_FALSE(window->resizable_width());
  EXPECT_FALSE(window->resizable_height());
  EXPECT_EQ(window->transient_for(), app->root.get());
  EXPECT_TRUE(window->has_grab());
  EXPECT_EQ(hp.toolkit.focused_window(), window->id());
  EXPECT_FALSE(hp.toolkit.click(*app->record_playback_button));

  EXPECT_EQ(app->playback_btn->text(), "Playback");
  EXPECT_EQ(app->record_btn->text(), "Record");
  EXPECT_EQ(app->playback_btn->rect().w, 100);
  EXPECT_EQ(app->record_btn->rect().w, 100);
  EXPECT_EQ(app->record_btn->colors().face, ui::color("#FF0000"));
  EXPECT_EQ(app->record_btn->colors().hover, ui::color("#8B0000"));
  EXPECT_EQ(app->status_label->text(), "Click the Record button to start recording");
  // The button row 30 px from the top, 5 px beside each button; the status line 10 px under
  // the row's 30 px margin.
  const ui::Rect row = app->playback_btn->parent()->rect();
  const ui::Rect playback = app->playback_btn->rect();
  const ui::Rect record = app->record_btn->rect();
  EXPECT_EQ(row.y, 30);
  EXPECT_EQ(playback.x, 5);
  EXPECT_EQ(record.x - (playback.x + playback.w), 10);
  EXPECT_EQ(app->status_label->rect().y, row.y + row.h + 30 + 10);
}

TEST_F(RecordPlaybackWindowTest, EachOpeningHasWidgetsOfItsOwn) {
  const auto first = open();
  const auto first_status = app->status_label;
  first->request_close();
  EXPECT_FALSE(first->alive());
  EXPECT_FALSE(first_status->alive());
  app->show_status("Recording stopped");  // the window has gone: nothing to show it on

  const auto second = open();
  ASSERT_NE(second, first);
  EXPECT_TRUE(app->status_label->alive());
  EXPECT_EQ(app->status_label->text(), "Click the Record button to start recording");
  app->show_status("Recording stopped");
  EXPECT_EQ(app->status_label->text(), "Recording stopped");
}

}  // namespace
