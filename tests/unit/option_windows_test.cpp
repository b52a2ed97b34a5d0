#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "macro/playback_run.h"
#include "ui/toolkit/layout.h"

// The Record & Playback window's menu bar and the five option windows it opens.
namespace {

using Strings = std::vector<std::string>;

class OptionWindowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
    rp = app->record_playback_window;
    ASSERT_TRUE(rp);
  }

  // The menu item at `path` ("Options", "Settings", "Other") of the Record & Playback window.
  static const ui::MenuItem* menu_item(const ui::Window& window, const Strings& path) {
    const std::vector<ui::MenuItem>* items = &window.menu()->items;
    const ui::MenuItem* found = nullptr;
    for (const std::string& label : path) {
      found = nullptr;
      for (const ui::MenuItem& item : *items) {
        if (item.label == label) found = &item;
      }
      if (!found) return nullptr;
      items = &found->items;
    }
    return found;
  }

  // Chooses the menu command at `path` and returns the window it opened.
  std::shared_ptr<ui::Window> choose(const Strings& path) {
    const ui::MenuItem* item = menu_item(*rp, path);
    EXPECT_TRUE(item && item->command);
    if (!item || !item->command) return nullptr;
    ui::dispatch(hp.toolkit, item->command);
    return last_option_window();
  }

  std::shared_ptr<ui::Window> last_option_window() const {
    std::shared_ptr<ui::Window> found;
    for (const auto& child : rp->children()) {
      if (child->alive() && child->kind() == ui::WidgetKind::Window) {
        found = std::static_pointer_cast<ui::Window>(child);
      }
    }
    return found;
  }

  template <class T = ui::Widget>
  std::shared_ptr<T> widget(const ui::Window& window, std::string_view text) const {
    auto found = hp.toolkit.find_as<T>(window, text);
    EXPECT_TRUE(found) << text;
    return found;
  }
  template <class T>
  std::shared_ptr<T> only(const ui::Widget& parent) const {
    for (const auto& child : parent.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
      if (auto deeper = only<T>(*child)) return deeper;
    }
    return nullptr;
  }
  void press(const ui::Window& window, std::string_view text) {
    const auto button = widget(window, text);
    ASSERT_TRUE(button);
    EXPECT_TRUE(hp.toolkit.click(*button));
  }
  void tick(const ui::Window& window, std::string_view text) {
    const auto box = widget(window, text);
    ASSERT_TRUE(box);
    EXPECT_TRUE(hp.toolkit.click(*box));
  }

  std::shared_ptr<ui::Window> rp;
};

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
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Playback"})->items), Strings{"Speed"});
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Recording"})->items), Strings{"Options"});
  EXPECT_EQ(labels(menu_item(*rp, {"Options", "Settings"})->items),
            (Strings{"Hotkeys", "View", "Other"}));
}

struct Opened {
  Strings path;
  std::string title;
  ui::Size size;
  bool takes_focus;
};

TEST_F(OptionWindowsTest, EachCommandOpensItsWindowHoldingTheGrab) {
  const std::vector<Opened> cases = {
      {{"Options", "Playback", "Speed"}, "Speed Setting", {300, 200}, true},
      {{"Options", "Recording", "Options"}, "Recording Options", {300, 250}, false},
      {{"Options", "Settings", "Hotkeys"}, "Hotkeys Setting", {300, 150}, true},
      {{"Options", "Settings", "View"}, "View Settings", {300, 150}, true},
      {{"Options", "Settings", "Other"}, "Other Settings", {300, 200}, true},
  };
  for (const Opened& c : cases) {
    SCOPED_TRACE(c.title);
    const auto window = choose(c.path);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), c.title);
    EXPECT_EQ(window->owner(), rp.get());
    // Its set size, or larger where its content needs more room: never a squeezed control.
    const ui::Size needed = ui::content_size(*window, hp.toolkit);
    EXPECT_EQ(window->size(),
              (ui::Size{std::max(c.size.w, needed.w), std::max(c.size.h, needed.h)}));
    EXPECT_TRUE(window->resizable_width() && window->resizable_height());
    EXPECT_EQ(window->transient_for(), nullptr);
    EXPECT_FALSE(hp.toolkit.icon_of(*window) || hp.toolkit.photo_of(*window));
    EXPECT_TRUE(window->has_grab());
    EXPECT_EQ(hp.toolkit.focused_window() == window->id(), c.takes_focus);
    EXPECT_FALSE(hp.toolkit.click(*app->record_btn)) << "the window behind takes input";
    EXPECT_FALSE(hp.toolkit.click(*app->record_playback_button));

    // "Ok" and "Cancel" side by side in a panel, 5 px beside each, 20 px above and below.
    const auto ok = widget(*window, "Ok");
    const auto cancel = widget(*window, "Cancel");
    ASSERT_TRUE(ok && cancel);
    ASSERT_EQ(ok->parent(), cancel->parent());
    const auto* row = static_cast<const ui::Frame*>(ok->parent());
    EXPECT_EQ(row->style(), ui::FrameStyle::Panel);
    EXPECT_EQ(row->pack_options()->pady, ui::Pad(20));
    EXPECT_EQ(ok->rect().x, 5);
    EXPECT_EQ(cancel->rect().x, ok->rect().x + ok->rect().w + 10);
    EXPECT_EQ(row->rect().w, cancel->rect().x + cancel->rect().w + 5);
    EXPECT_EQ(row->rect().x, (window->size().w - row->rect().w) / 2);
    for (const auto& button : {ok, cancel}) {
      EXPECT_EQ(button->rect().h, ui::requested_size(*button, hp.toolkit).h);
      EXPECT_LE(ui::window_rect(*button).y + button->rect().h, window->size().h);
    }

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

// Return is "Ok" and Escape is "Cancel" in every option window.
TEST_F(OptionWindowsTest, ReturnActsAsOkAndEscapeAsCancel) {
  const std::vector<Strings> paths = {{"Options", "Playback", "Speed"},
                                      {"Options", "Recording", "Options"},
                                      {"Options", "Settings", "Hotkeys"},
                                      {"Options", "Settings", "View"},
                                      {"Options", "Settings", "Other"}};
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
