#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "click_fixture.h"
#include "player_fixture.h"

// A box shown for a worker (the "Playback Complete" notice, the rate ceiling's warning) holds
// that worker until it is dismissed, and the interface thread serves everything else from the
// box's own loop meanwhile: the keys, the buttons. Whatever they do there must not wait for the
// worker, which waits for the box below them. A test's box is up while on_message_box runs; a
// wait that never ends there fails after the headless backend's limit rather than hanging.
namespace {

using Strings = std::vector<std::string>;

// The keys pressed while the notice of a completed playback is up. The playback counts as
// going until its end steps are over: CTRL+1 stops it (its completion action is called off)
// and CTRL+3 stops it and has the recording start once the notice is dismissed.
class KeysDuringTheNotice : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    app->completion_action.set("Turn off computer");  // called off by either key
    record({Event::click(1, 1, 0.0, true), Event::click(1, 1, 0.1, false)});
  }
  void TearDown() override {
    hp.keyboard.settle(hp.toolkit);
    PlayerTest::TearDown();
  }
  // Presses `keys` from inside the first notice, then dismisses it.
  void press_in_notice(const Strings& keys) {
    hp.toolkit.on_message_box = [this, keys, first = true](const auto& box) mutable {
      if (box.title != "Playback Complete" || !first) return;
      first = false;
      for (const std::string& key : keys) {
        hp.keyboard.tap(key);
        hp.keyboard.settle(hp.toolkit);
      }
      recording_in_notice = app->recording;
    };
  }
  bool recording_in_notice = false;
};

TEST_F(KeysDuringTheNotice, NeitherKeyWaitsForThePlaybackTheNoticeHolds) {
  struct Case {
    Strings keys;
    bool recording_after;
  };
  const std::vector<Case> cases = {
      {{"ctrl+3"}, true},
      {{"ctrl+3", "ctrl+3"}, true},  // asked twice, started once
      {{"ctrl+1"}, false},
      {{"ctrl+3", "ctrl+1"}, false},  // the stop calls off what was to follow
      {{"ctrl+1", "ctrl+3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    const std::size_t boxes_before = hp.toolkit.boxes().size();
    press_in_notice(c.keys);
    press_playback();
    ASSERT_TRUE(until_finished());
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return app->recording == c.recording_after; }));
    hp.toolkit.pump();
    EXPECT_FALSE(recording_in_notice) << "the recording began under the notice";
    EXPECT_EQ(box_texts().size(), boxes_before + 1);
    EXPECT_EQ(box_texts().back(), NOTICE);
    EXPECT_TRUE(hp.system.commands().empty()) << "the stopped playback ran its action";
    EXPECT_EQ(app->recording.load(), c.recording_after);
    if (c.recording_after) {
      EXPECT_EQ(status(), "Recording... Press the button again to stop");
      ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    }
    EXPECT_FALSE(app->playing);
    record({Event::click(1, 1, 0.0, true), Event::click(1, 1, 0.1, false)});  // for the next
  }
}

// A recording with a playback beside it (the Playback button's way): CTRL+1 in the notice ends
// the recording and plays it once the notice is dismissed.
TEST_F(KeysDuringTheNotice, Ctrl1DuringARecordingPlaysItAfterTheNotice) {
  app->completion_action.set("Idle");
  ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
  hp.clock.advance(0.02);
  hp.pointer_listeners.move(5, 6);
  hp.pointer_listeners.settle();
  press_in_notice({"ctrl+1"});
  press_playback();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.toolkit.boxes().size() == 2; }));
  ASSERT_TRUE(until_finished());
  EXPECT_FALSE(app->recording);
  EXPECT_FALSE(recording_in_notice);
  EXPECT_EQ(box_texts(), (Strings{NOTICE, NOTICE}));
  EXPECT_EQ(hp.pointer.actions(), (std::vector<Action>{{"move", 5, 6}, {"move", 5, 6}}));
}

// The rate ceiling's warning holds its worker; the Stop button (which takes clicks while a box
// owned by another window is up) and the hotkey act at once, while it is up.
class StopDuringTheWarning : public ClickRunFixture {
 protected:
  void SetUp() override { gui->MAX_CLICKS_PER_MINUTE = 3; }
  void TearDown() override { hp.keyboard.settle(hp.toolkit); }
  // `act` runs inside the first warning; `seen` is what the buttons said when it had.
  void in_first_warning(std::function<void()> act) {
    hp.toolkit.on_message_box = [this, act = std::move(act), first = true](const auto&) mutable {
      if (!first) return;
      first = false;
      const auto run = gui->click_thread.get();
      act();
      seen_running = running_buttons();
      seen_clicking = gui->clicking;
      new_run = gui->click_thread.get() != run;
    };
  }
  void f6() {
    hp.keyboard.tap("f6");
    hp.keyboard.settle(hp.toolkit);
  }
  bool seen_running = true;
  bool seen_clicking = true;
  // A run began while the box was up (a new run's own warning may have ended it already: the
  // clock moves on by itself).
  bool new_run = false;
};

TEST_F(StopDuringTheWarning, TheStopButtonStopsTheRunWhileTheBoxIsUp) {
  in_first_warning([this] { press_stop(); });
  press_start();
  ASSERT_TRUE(until_idle());
  EXPECT_FALSE(seen_running);
  EXPECT_FALSE(seen_clicking);
  EXPECT_TRUE(idle_buttons());
  EXPECT_EQ(hp.clicker.click_count(), 3u);
  EXPECT_EQ(box_texts(), Strings{"Warning: Maximum click rate exceeded. Stopping for safety."});
}

// Each press acts when it is made, on the run as it is then: one F6 stops the run under the
// box, a second starts a new one; none waits to act in a burst once the box has gone.
TEST_F(StopDuringTheWarning, EachF6ActsWhileTheBoxIsUp) {
  for (const int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    gui = nullptr;
    gui = std::make_unique<AutoClickerGUI>(hp.platform);
    gui->MAX_CLICKS_PER_MINUTE = 3;
    const std::size_t clicks_before = hp.clicker.click_count();
    const std::size_t boxes_before = hp.toolkit.boxes().size();
    in_first_warning([this, presses] {
      for (int i = 0; i < presses; ++i) f6();
    });
    press_start();
    ASSERT_TRUE(until_idle());
    if (presses == 1) {
      EXPECT_FALSE(seen_clicking);
      EXPECT_FALSE(seen_running);
    }
    EXPECT_EQ(new_run, presses == 2);
    EXPECT_TRUE(idle_buttons());
    // The second run meets the ceiling in its turn.
    EXPECT_EQ(hp.clicker.click_count() - clicks_before, presses == 2 ? 6u : 3u);
    EXPECT_EQ(hp.toolkit.boxes().size() - boxes_before, presses == 2 ? 2u : 1u);
  }
}

}  // namespace
