#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "option_windows_fixture.h"
#include "ui/toolkit/layout.h"

// The Record & Playback window's menu bar and the option windows it opens, as windows: their
// sizes, the grab they hold and hand back, their keys and their end.
namespace {

TEST_F(OptionWindowsTest, MenuBarHasTheOptionsCascadesAndAnEmptyHelp) {
  ASSERT_TRUE(rp->menu());
  const auto labels = [](const std::vector<ui::MenuItem>& items) {
    Strings out;
    for (const auto& item : items) out.push_back(item.label);
    return out;
  };
  const auto& bar = rp->menu()->items;
  EXPECT_EQ(labels(bar), (Strings{"Options", "Help"}));
  const ui::MenuItem* options = menu_item(*rp, {"Options"});
  const ui::MenuItem* help = menu_item(*rp, {"Help"});
  ASSERT_TRUE(options && help);
  EXPECT_TRUE(options->cascade && help->cascade);
  EXPECT_TRUE(help->items.empty());
  EXPECT_EQ(labels(options->items), (Strings{"Playback", "Recording", "Settings"}));
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Playback"})->items), (Strings{"Speed", "Repeat"}));
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Recording"})->items), Strings{"Options"});
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Settings"})->items),
            (Strings{"Hotkeys", "View", "Other"}));
}

// Each window's size and its "Ok" and "Cancel" in window coordinates, as they show when right:
// its set size, or taller where its content needs it (Hotkeys Setting), the buttons side by side
// at their natural size in a panel 20 px below the rest.
struct Opened {
  Strings path;
  std::string title;
  ui::Size size;
  int buttons_top;
  bool takes_focus;
};

TEST_F(OptionWindowsTest, EachCommandOpensItsWindowHoldingTheGrab) {
  const std::vector<Opened> cases = {
      {{"Options", "Playback", "Speed"}, "Speed Setting", {300, 200}, 116, true},
      {{"Options", "Playback", "Repeat"}, "Repeat Setting", {320, 200}, 134, true},
      {{"Options", "Recording", "Options"}, "Recording Options", {300, 250}, 188, false},
      {{"Options", "Settings", "Hotkeys"}, "Hotkeys Setting", {300, 168}, 120, true},
      {{"Options", "Settings", "View"}, "View Settings", {300, 150}, 84, true},
      {{"Options", "Settings", "Other"}, "Other Settings", {300, 200}, 140, true},
  };
  for (const Opened& c : cases) {
    SCOPED_TRACE(c.title);
    const auto window = choose(c.path);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), c.title);
    EXPECT_EQ(window->owner(), rp.get());
    EXPECT_EQ(window->size(), c.size);
    EXPECT_TRUE(window->resizable_width() && window->resizable_height());
    EXPECT_EQ(window->transient_for(), nullptr);
    EXPECT_FALSE(hp.toolkit.icon_of(*window) || hp.toolkit.photo_of(*window));
    EXPECT_TRUE(window->has_grab());
    EXPECT_EQ(hp.toolkit.focused_window() == window->id(), c.takes_focus);
    EXPECT_FALSE(hp.toolkit.click(*app->record_btn)) << "the window behind takes input";
    EXPECT_FALSE(hp.toolkit.click(*app->record_playback_button));

    const auto ok = widget(*window, "Ok");
    const auto cancel = widget(*window, "Cancel");
    ASSERT_TRUE(ok && cancel);
    ASSERT_EQ(ok->parent(), cancel->parent());
    EXPECT_EQ(static_cast<const ui::Frame*>(ok->parent())->style(), ui::FrameStyle::Panel);
    const int left = (c.size.w - 210) / 2;  // the panel of two buttons, centred
    EXPECT_EQ(ui::window_rect(*ok), (ui::Rect{left, c.buttons_top, 100, 28}));
    EXPECT_EQ(ui::window_rect(*cancel), (ui::Rect{left + 110, c.buttons_top, 100, 28}));

    press(*window, "Cancel");
    EXPECT_FALSE(window->alive());
  }
}

// When an option window closes, the Record & Playback window has the grab and the focus again:
// it answers, and the main window behind it still does not.
TEST_F(OptionWindowsTest, ClosingHandsTheGrabBackToTheRecordPlaybackWindow) {
  for (const std::string closer : {"Ok", "Cancel", "close box"}) {
    SCOPED_TRACE(closer);
    const auto window = choose({"Options", "Recording", "Options"});
    ASSERT_TRUE(window);
    if (closer == "close box") {
      window->request_close();
    } else {
      press(*window, closer);
    }
    EXPECT_FALSE(window->alive());
    EXPECT_TRUE(rp->has_grab());
    EXPECT_EQ(hp.toolkit.focused_window(), rp->id());
    const auto ops = hp.toolkit.ops();
    ASSERT_GE(ops.size(), 3U);
    EXPECT_EQ(ops[ops.size() - 3], std::make_pair(window->id(), ui::WindowOp::GrabRelease));
    EXPECT_EQ(ops[ops.size() - 2], std::make_pair(rp->id(), ui::WindowOp::GrabSet));
    EXPECT_EQ(ops[ops.size() - 1], std::make_pair(rp->id(), ui::WindowOp::FocusForce));
    EXPECT_FALSE(hp.toolkit.click(*app->record_playback_button));
    EXPECT_TRUE(hp.toolkit.accepts_input(*app->record_btn));
  }
}

// Return is "Ok" and Escape is "Cancel" in every option window.
TEST_F(OptionWindowsTest, ReturnActsAsOkAndEscapeAsCancel) {
  const std::vector<Strings> paths = {
      {"Options", "Playback", "Speed"},    {"Options", "Playback", "Repeat"},
      {"Options", "Recording", "Options"}, {"Options", "Settings", "Hotkeys"},
      {"Options", "Settings", "View"},     {"Options", "Settings", "Other"}};
  for (const auto& path : paths) {
    for (const auto key : {ui::DialogKey::Return, ui::DialogKey::Escape}) {
      SCOPED_TRACE(path.back() + (key == ui::DialogKey::Return ? " Return" : " Escape"));
      const auto window = choose(path);
      ASSERT_TRUE(window);
      window->dialog_key(key);
      EXPECT_FALSE(window->alive());
      EXPECT_TRUE(rp->has_grab()) << "the grab did not go back";
    }
  }
  // What each stores: View Settings with its first box ticked.
  for (const auto key : {ui::DialogKey::Escape, ui::DialogKey::Return}) {
    const auto window = choose({"Options", "Settings", "View"});
    ASSERT_TRUE(window);
    tick(*window, "Minimized when playing");
    window->dialog_key(key);
    EXPECT_EQ(app->minimize_when_playing.load(), key == ui::DialogKey::Return);
  }
}

TEST_F(OptionWindowsTest, ClosingTheRecordPlaybackWindowClosesItsOptionWindowUnsaved) {
  const auto window = choose({"Options", "Settings", "Other"});
  ASSERT_TRUE(window);
  ASSERT_TRUE(hp.toolkit.type(*only<ui::ComboBox>(*window), "Quit"));
  tick(*window, "Display balloon tip");
  rp->request_close();
  EXPECT_FALSE(rp->alive());
  EXPECT_FALSE(window->alive());
  EXPECT_EQ(app->completion_action.get(), "Idle");
  EXPECT_TRUE(app->show_balloon_tip);
  EXPECT_TRUE(hp.toolkit.click(*app->record_playback_button)) << "the main window stays inert";
}

}  // namespace
