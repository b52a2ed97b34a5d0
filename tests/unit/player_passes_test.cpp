#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "macro/playback_repeat.h"
#include "player_fixture.h"

// A playback repeated a number of times or until stopped: the passes, their timing from the one
// start, the buttons let go at every pass's end, and what follows the last pass or a stop.
namespace {

using macro::PlaybackRepeat;
using macro::RepeatMode;
using Strings = std::vector<std::string>;

const platform::ButtonSet LEFT{platform::MouseButton::Left};

// One pass of the recording below, beginning `begin` seconds into the playback, its gaps lasting
// `quarter` seconds each (0.25 at 1x): a move, a press, a move with the button held, and the
// release of the held button at the pass's end.
Strings pass_at(double begin, double quarter = 0.25) {
  const auto at = [](double t, const std::string& what) {
    return PlayerTest::seconds_text(t) + " " + what;
  };
  return {at(begin, "move 1 1"), at(begin + quarter, "move 1 1"), at(begin + quarter, "press left"),
          at(begin + 2 * quarter, "move 2 2"), at(begin + 2 * quarter, "release left")};
}

Strings joined(std::initializer_list<Strings> parts) {
  Strings all;
  for (const Strings& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Half a second of recording, pass after pass: each pass begins when the one before played its
// last event, every pass on the schedule of the first.
TEST_F(PlayerTest, EachPassIsTimedFromTheOneStartAndEndsWithItsButtonsReleased) {
  struct Case {
    const char* name;
    PlaybackRepeat repeat;
    std::vector<SpeedChange> changes;
    std::optional<double> stop_at;
    Strings actions;
    bool completed;
  };
  const Strings stopped_in_pass_3 = {"1.000 move 1 1", "1.250 move 1 1", "1.250 press left",
                                     "1.300 release left"};
  const Case cases[] = {
      {"once", {}, {}, std::nullopt, pass_at(0.0), true},
      {"3 times",
       {RepeatMode::Times, 3},
       {},
       std::nullopt,
       joined({pass_at(0.0), pass_at(0.5), pass_at(1.0)}),
       true},
      {"once, set as 1 time", {RepeatMode::Times, 1}, {}, std::nullopt, pass_at(0.0), true},
      {"until stopped, stopped in pass 3 with the button held",
       {RepeatMode::UntilStopped, 1},
       {},
       1.3,
       joined({pass_at(0.0), pass_at(0.5), stopped_in_pass_3}),
       false},
      {"5 times, stopped in pass 3",
       {RepeatMode::Times, 5},
       {},
       1.3,
       joined({pass_at(0.0), pass_at(0.5), stopped_in_pass_3}),
       false},
      {"until stopped, stopped in pass 2",
       {RepeatMode::UntilStopped, 1},
       {},
       0.9,
       joined({pass_at(0.0),
               {"0.500 move 1 1", "0.750 move 1 1", "0.750 press left", "0.900 release left"}}),
       false},
      // Pass 2 at 1x until 0.6 s, then 2x: its last two events 0.075 s and 0.2 s later, and pass
      // 3 at 2x from there.
      {"3 times, 2x from 0.6 s",
       {RepeatMode::Times, 3},
       {{0.6, 2.0}},
       std::nullopt,
       joined({pass_at(0.0),
               {"0.500 move 1 1", "0.675 move 1 1", "0.675 press left", "0.800 move 2 2",
                "0.800 release left"},
               pass_at(0.8, 0.125)}),
       true},
      {"3 times, 0.5x in pass 1",
       {RepeatMode::Times, 3},
       {{0.1, 0.5}},
       std::nullopt,
       joined({{"0.000 move 1 1", "0.400 move 1 1", "0.400 press left", "0.900 move 2 2",
                "0.900 release left"},
               pass_at(0.9, 0.5),
               pass_at(1.9, 0.5)}),
       true},
  };
  for (const Case& c : cases) {
    build();
    open_window();
    app->completion_action.set("Lock computer");
    app->playback_repeat = c.repeat;
    record(
        {Event::move(1, 1, 10.0), Event::click(1, 1, 10.25, true), Event::move(2, 2, 10.5, LEFT)});
    const std::size_t boxes = hp.toolkit.boxes().size();
    const int locks = hp.system.locks();
    EXPECT_EQ(play_on_the_clock(c.changes, c.stop_at), c.actions) << c.name;
    EXPECT_EQ(status(), c.completed ? "Playback completed" : "Playback stopped") << c.name;
    EXPECT_EQ(hp.toolkit.boxes().size() - boxes, c.completed ? 1u : 0u) << c.name;
    EXPECT_EQ(hp.system.locks() - locks, c.completed ? 1 : 0) << c.name;
    EXPECT_FALSE(app->playing) << c.name;
  }
}

TEST(PlaybackRepeat, ThePassIsShownAfterTheStatusUnlessPlayedOnce) {
  EXPECT_EQ(macro::playing_status({}, 1), "Playing recorded actions...");
  EXPECT_EQ(macro::playing_status({RepeatMode::Times, 5}, 2),
            "Playing recorded actions... (pass 2 of 5)");
  EXPECT_EQ(macro::playing_status({RepeatMode::UntilStopped, 1}, 7),
            "Playing recorded actions... (pass 7)");
}

// The status line names the pass under way, and the repeat setting is read at each pass's end:
// "Play once" chosen during pass 2 of 5 makes it the last.
TEST_F(PlayerTest, TheStatusNamesThePassAndAChangedSettingActsFromTheNextPass) {
  hp.clock.set_auto_advance(false);
  app->playback_repeat = PlaybackRepeat{RepeatMode::Times, 5};
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 1.0)});
  press_playback();
  ASSERT_TRUE(until_wait(1));
  EXPECT_EQ(status(), "Playing recorded actions... (pass 1 of 5)");
  hp.clock.advance(1.0);
  ASSERT_TRUE(until_wait(2));
  EXPECT_EQ(status(), "Playing recorded actions... (pass 2 of 5)");
  app->playback_repeat = PlaybackRepeat{};
  hp.clock.set_auto_advance(true);
  hp.clock.advance(1.0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer.actions().size(), 4u);
  EXPECT_EQ(status(), "Playback completed");
  EXPECT_EQ(box_texts(), Strings{NOTICE});
  EXPECT_EQ(hp.system.locks(), 0) << "the completion action is Idle";
}

// A recording that takes no time, one wheel notch, repeated until stopped: each pass still
// waits its short while, so the player sends a notch per pass and no flood, and a stop ends it.
TEST_F(PlayerTest, ARecordingOfOneEventRepeatsAtAPassAWhile) {
  app->playback_repeat = PlaybackRepeat{RepeatMode::UntilStopped, 1};
  record({Event::wheel(3, 3, 5.0, platform::WheelAxis::Vertical, -120)});
  const Strings actions = play_on_the_clock({}, 0.035);
  EXPECT_EQ(actions,
            (Strings{"0.000 move 3 3", "0.000 wheel -120", "0.010 move 3 3", "0.010 wheel -120",
                     "0.020 move 3 3", "0.020 wheel -120", "0.030 move 3 3", "0.030 wheel -120"}));
  EXPECT_EQ(status(), "Playback stopped");
}

}  // namespace
