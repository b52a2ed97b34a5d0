#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "player_fixture.h"
#include "tests/support/deadline.h"

// How a playback ends other than by running through: the user's stop from another thread, the
// main window closed, "Quit" from the playback thread; and a recording changing meanwhile.
namespace {

using Action = PlayerTest::Action;
using Event = PlayerTest::Event;

// A drag with two buttons whose second half comes an hour later.
class PlayerEndsTest : public PlayerTest {
 protected:
  void start_long_drag() {
    using enum platform::MouseButton;
    hp.clock.set_auto_advance(false);
    app->minimize_when_playing = true;
    app->completion_action.set("Turn off computer");
    record({Event::click(1, 1, 0.0, true, Right), Event::click(1, 1, 0.0, true, Back),
            Event::move(2, 2, 3600.0, platform::ButtonSet{Right, Back}),
            Event::click(2, 2, 3600.5, false, Right), Event::click(2, 2, 3600.5, false, Back)});
    press_playback();
    ASSERT_TRUE(until_wait(1));
  }
  void expect_ended_without_end_steps() {
    using enum platform::MouseButton;
    EXPECT_EQ(hp.pointer.actions(), (std::vector<Action>{{"move", 1, 1},
                                                         {"press", 0, 0, Right},
                                                         {"move", 1, 1},
                                                         {"press", 0, 0, Back},
                                                         {"release", 0, 0, Right},
                                                         {"release", 0, 0, Back}}))
        << "the pending event was replayed or a button left down";
    EXPECT_TRUE(hp.toolkit.boxes().empty());
    EXPECT_TRUE(hp.system.commands().empty());
    EXPECT_FALSE(app->playing);
  }
};

TEST_F(PlayerEndsTest, TheUsersStopIsPromptAndRunsNoCompletionStep) {
  start_long_drag();
  std::atomic<bool> stopped = false;
  {
    const test_support::Deadline deadline("the user's stop of a playback in its wait to return");
    std::thread hotkey([&] { stopped = app->abort_playback(); });  // as from the hook thread
    hotkey.join();
  }
  EXPECT_TRUE(stopped);
  ASSERT_TRUE(until_finished());
  expect_ended_without_end_steps();
  EXPECT_EQ(status(), "Playback stopped");
  EXPECT_EQ(app->root->state(), ui::WindowState::Normal);
  EXPECT_FALSE(app->abort_playback()) << "nothing is left to stop";
}

TEST_F(PlayerEndsTest, PlaybackStopStopsTheOneGoingAndOtherwiseStarts) {
  start_long_drag();
  app->toggle_playback();
  ASSERT_TRUE(until_finished());
  expect_ended_without_end_steps();
  EXPECT_EQ(status(), "Playback stopped");

  const auto stopped = app->playback_run;
  app->toggle_playback();
  ASSERT_TRUE(until_wait(2));
  EXPECT_NE(app->playback_run, stopped);
  EXPECT_EQ(status(), "Playing recorded actions...");
}

TEST_F(PlayerEndsTest, AStopWhileTheNoticeIsUpCallsTheActionOff) {
  app->completion_action.set("Turn off computer");
  record({Event::move(1, 1, 0.0)});
  hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) {
    EXPECT_TRUE(app->abort_playback());
  };
  press_playback();
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(box_texts(), (std::vector<std::string>{NOTICE}));
  EXPECT_TRUE(hp.system.commands().empty());
}

// The loop ends with the main window; the program's end cuts the hour's wait short at once.
TEST_F(PlayerEndsTest, ClosingTheMainWindowEndsThePlaybackAtOnce) {
  start_long_drag();
  app->root->request_close();
  {
    const test_support::Deadline deadline(
        "the program's end to cut the playback's hour-long wait short");
    app->run();
  }
  EXPECT_TRUE(app->playback_run->finished());
  EXPECT_EQ(app->workers.running(), 0);
  expect_ended_without_end_steps();
  app->playback();  // a late start (the hotkey) starts nothing
  EXPECT_TRUE(app->playback_run->finished());
}

TEST_F(PlayerEndsTest, QuitEndsTheLoopOnceTheNoticeIsDismissed) {
  app->completion_action.set("Quit");
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 0.5)});
  bool loop_running_at_notice = false;
  hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) {
    loop_running_at_notice = hp.toolkit.loop_running();
  };
  press_playback();
  {
    const test_support::Deadline deadline(
        "the playback's Quit to end the loop once the notice is dismissed");
    app->run();  // returns once the playback thread has ended the loop
  }
  EXPECT_TRUE(loop_running_at_notice);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{NOTICE}));
  EXPECT_TRUE(app->playback_run->finished());
  EXPECT_EQ(hp.pointer.actions().size(), 2u);
}

// A recording going on (or a new one started) while the playback walks: the playback replays
// the recording as it stood when it began, and nothing races.
TEST_F(PlayerTest, ARecordingChangingDuringThePlaybackLeavesItAlone) {
  for (int i = 0; i < 200; ++i) app->events.append(Event::move(i, i, i * 0.01));
  press_playback();
  std::atomic<bool> done = false;
  std::thread recorder([&] {
    for (int i = 0; !done; ++i) {
      if (i % 50 == 0) app->events.clear();
      app->events.append(
          Event::move(-1, -1, 10.0 + i, platform::ButtonSet{platform::MouseButton::Left}));
    }
  });
  const bool finished = until_finished();
  done = true;
  recorder.join();
  ASSERT_TRUE(finished);
  const auto actions = hp.pointer.actions();
  ASSERT_EQ(actions.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(actions[i], (Action{"move", i, i}));
}

}  // namespace
