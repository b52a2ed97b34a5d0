#include "macro/macro_hotkeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "player_fixture.h"
#include "typing_fixture.h"

// CTRL+1 (Playback/Stop) and CTRL+3 (Record/Stop): global keys from start-up on, beside the
// start/stop hotkey, with key events from the in-memory keyboard on its own dispatcher thread.
namespace {

using Strings = std::vector<std::string>;

class MacroHotkeysTest : public Typing<AppTest> {
 protected:
  bool registered(const std::string& key) const {
    const Strings keys = hp.keyboard.hotkeys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }
  // The Hotkey Setting window's capture, given `keys`.
  void capture(std::string_view keys) {
    ASSERT_TRUE(hp.toolkit.click(*app->hotkey_button));
    std::shared_ptr<ui::Window> dialog;
    for (const auto& window : hp.toolkit.windows()) {
      if (window->title() == "Hotkey Setting") dialog = window;
    }
    ASSERT_TRUE(dialog);
    const auto button = hp.toolkit.find(*dialog, "Start / Stop");
    ASSERT_TRUE(button);
    ASSERT_TRUE(hp.toolkit.click(*button));
    tap(keys);
    dialog->request_close();
  }
};

TEST_F(MacroHotkeysTest, RegisteredFromStartUpAndAfterEveryNewHotkey) {
  EXPECT_TRUE(registered("ctrl+1"));
  EXPECT_TRUE(registered("ctrl+3"));
  capture("f7");
  EXPECT_EQ(app->current_hotkey.get(), "F7");
  EXPECT_EQ(hp.keyboard.hotkeys(), (Strings{"ctrl+1", "ctrl+3", "f7"}));
}

TEST_F(MacroHotkeysTest, NeitherKeyCanBecomeTheStartStopHotkey) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"ctrl+1", "Could not register the hotkey CTRL+1: it is already the Playback/Stop key"},
      {"ctrl+3", "Could not register the hotkey CTRL+3: it is already the Record/Stop key"},
  };
  hp.clock.set_auto_advance(false);  // a run clicks once, then waits until stopped
  for (const auto& [keys, message] : cases) {
    SCOPED_TRACE(keys);
    const std::size_t before = hp.toolkit.boxes().size();
    capture(keys);
    ASSERT_EQ(hp.toolkit.boxes().size(), before + 1);
    EXPECT_EQ(hp.toolkit.boxes().back().title, "Error");
    EXPECT_EQ(hp.toolkit.boxes().back().text, message);
    EXPECT_EQ(app->current_hotkey.get(), "F6");
    EXPECT_EQ(hp.keyboard.hotkeys(), (Strings{"ctrl+1", "ctrl+3", "f6"}));
    EXPECT_FALSE(hp.keyboard.has_key_hooks()) << "the capture hook outlived its capture";
    EXPECT_EQ(app->start_button->text(), "Start (F6)");
    // The key pressed for the capture was the capture's alone.
    EXPECT_FALSE(app->recording);
    EXPECT_FALSE(app->playing);
    // And the hotkey left in force works.
    tap("f6");
    EXPECT_TRUE(app->clicking);
    tap("f6");
    EXPECT_FALSE(app->clicking);
  }
  // Other chords with the same keys are free to take.
  EXPECT_EQ(macro::reserved_hotkey_reason("ctrl+shift+1"), std::nullopt);
  EXPECT_EQ(macro::reserved_hotkey_reason("3"), std::nullopt);
  EXPECT_NE(macro::reserved_hotkey_reason("Ctrl+1"), std::nullopt);
}

// CTRL+3 records pointer activity only: its own key events are no part of the recording.
TEST_F(MacroHotkeysTest, Ctrl3StartsAndStopsARecordingWithTheWindowOpenOrClosed) {
  const auto move = [this](int x, int y) {
    hp.clock.advance(0.02);
    hp.pointer_listeners.move(x, y);
    hp.pointer_listeners.settle();
  };
  ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
  tap("ctrl+3");
  EXPECT_TRUE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬛");
  move(1, 1);
  tap("a");
  move(2, 2);
  tap("ctrl+3");
  EXPECT_FALSE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬤");
  EXPECT_EQ(app->status_label->text(), "Recording stopped");
  std::vector<std::pair<int, int>> recorded;
  for (const auto& event : app->events.snapshot()) recorded.emplace_back(event.x, event.y);
  EXPECT_EQ(recorded, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));

  const auto closed_button = app->record_btn;
  app->record_playback_window->request_close();
  tap("ctrl+3");
  EXPECT_TRUE(app->recording);
  move(3, 3);
  tap("ctrl+3");
  EXPECT_FALSE(app->recording);
  EXPECT_FALSE(closed_button->alive());
  EXPECT_EQ(app->events.size(), 1U);
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

// CTRL+1 with an hour's wait in the middle of a drag: it starts the playback, and pressed during
// the wait it stops it at once, as the user's abort.
class Ctrl1Test : public Typing<PlayerTest> {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    hp.clock.set_auto_advance(false);
    app->completion_action.set("Turn off computer");
    record({Event::click(1, 1, 0.0, true),
            Event::move(2, 2, 3600.0, platform::ButtonSet{platform::MouseButton::Left}),
            Event::click(2, 2, 3600.5, false)});
  }
  void expect_stopped_without_end_steps() {
    ASSERT_TRUE(until_finished());
    EXPECT_EQ(hp.pointer.actions(),
              (std::vector<Action>{{"move", 1, 1}, {"press", 0, 0}, {"release", 0, 0}}));
    EXPECT_TRUE(hp.toolkit.boxes().empty()) << "a stopped playback showed its notice";
    EXPECT_TRUE(hp.system.commands().empty()) << "a stopped playback ran its action";
    EXPECT_FALSE(app->playing);
  }
};

TEST_F(Ctrl1Test, StartsAPlaybackAndStopsItPromptly) {
  tap("ctrl+1");
  ASSERT_TRUE(until_wait(1));
  EXPECT_EQ(status(), "Playing recorded actions...");
  tap("ctrl+1");
  expect_stopped_without_end_steps();
  EXPECT_EQ(status(), "Playback stopped");

  // Pressed again, it starts a new playback of the same recording.
  tap("ctrl+1");
  ASSERT_TRUE(until_wait(2));
  EXPECT_TRUE(app->playing);
  tap("ctrl+1");
  ASSERT_TRUE(until_finished());
  EXPECT_FALSE(app->playing);
}

// A stop the keyboard reports as a new press stops, whatever the hooks missed before it.
TEST_F(Ctrl1Test, StopsAfterAReleaseNoHookSaw) {
  press("ctrl+1");
  ASSERT_TRUE(until_wait(1));
  hp.keyboard.release_unseen("ctrl+1");
  tap("ctrl+1");
  expect_stopped_without_end_steps();
}

TEST_F(Ctrl1Test, WorksWithTheWindowClosed) {
  const auto closed_status = app->status_label;
  app->record_playback_window->request_close();
  tap("ctrl+1");
  ASSERT_TRUE(until_wait(1));
  EXPECT_TRUE(app->playing);
  tap("ctrl+1");
  expect_stopped_without_end_steps();
  EXPECT_FALSE(closed_status->alive());
}

// CTRL+1 pressed during a recording ends the recording and plays what it recorded; the
// recording does not go on beside the playback.
TEST_F(Ctrl1Test, DuringARecordingEndsItAndPlaysIt) {
  tap("ctrl+3");
  ASSERT_TRUE(app->recording);
  hp.clock.advance(0.02);
  hp.pointer_listeners.move(5, 6);
  hp.pointer_listeners.settle();
  tap("ctrl+1");
  EXPECT_FALSE(app->recording) << "the recording went on";
  EXPECT_EQ(app->record_btn->text(), "⬤");
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer.actions(), (std::vector<Action>{{"move", 5, 6}}));
  EXPECT_EQ(status(), "Playback completed");
  EXPECT_EQ(app->events.size(), 1U);
}

// CTRL+3 pressed during a playback ends it, as the user's stop, and then starts recording: the
// status and the Record button say so, not the playback's end.
TEST_F(Ctrl1Test, Ctrl3DuringAPlaybackEndsItAndStartsRecording) {
  tap("ctrl+1");
  ASSERT_TRUE(until_wait(1));
  tap("ctrl+3");
  // The recording starts once the playback's end steps are over.
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return app->recording.load(); }));
  EXPECT_TRUE(app->playback_run->finished()) << "the playback went on beside the recording";
  EXPECT_EQ(status(), "Recording... Press the button again to stop");
  EXPECT_EQ(app->record_btn->text(), "⬛");
  expect_stopped_without_end_steps();
  tap("ctrl+3");
  EXPECT_FALSE(app->recording);
  EXPECT_EQ(status(), "Recording stopped");
}

// The buttons keep their own ways: Record pressed during a playback records beside it, and
// Playback pressed during a recording plays beside it.
TEST_F(Ctrl1Test, TheButtonsStillWorkBesideEachOther) {
  press_playback();
  ASSERT_TRUE(until_wait(1));
  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
  EXPECT_TRUE(app->recording);
  EXPECT_FALSE(app->playback_run->finished());
  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
  EXPECT_FALSE(app->recording);
  tap("ctrl+1");
  ASSERT_TRUE(until_finished());

  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
  hp.clock.advance(0.02);
  hp.pointer_listeners.move(7, 7);
  hp.pointer_listeners.settle();
  press_playback();
  ASSERT_TRUE(until_finished());
  EXPECT_TRUE(app->recording) << "Playback ended the recording";
  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
}

}  // namespace
