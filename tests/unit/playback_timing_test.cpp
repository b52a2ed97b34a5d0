#include "macro/playback_timing.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "player_fixture.h"

// When the events of a playback are due, at one speed and across changes of speed: the timing
// functions alone, and the real player across changes of speed.
namespace {

using macro::PlaybackAnchor;

TEST(PlaybackTiming, EventsAreDueFromTheFirstAtTheSpeedAndWaitedForFromTheStart) {
  struct Case {
    double event_time, start_time, speed, elapsed;
    double due, wait;
  };
  const Case cases[] = {
      {100.0, 100.0, 1.0, 0.0, 0.0, 0.0},    // the first event: at once
      {101.5, 100.0, 1.0, 0.25, 1.5, 1.25},  // waits only what is left
      {101.5, 100.0, 2.0, 0.0, 0.75, 0.75},  {101.5, 100.0, 0.5, 1.0, 3.0, 2.0},
      {101.5, 100.0, 10.0, 0.0, 0.15, 0.15}, {101.5, 100.0, 0.1, 0.0, 15.0, 15.0},
      {101.0, 100.0, 1.0, 1.0, 1.0, 0.0},  // due this moment
      {101.0, 100.0, 1.0, 3.0, 1.0, 0.0},  // overdue: no wait, however late
  };
  for (const Case& c : cases) {
    const double due =
        macro::due_seconds({.recorded = c.start_time, .speed = c.speed}, c.event_time);
    EXPECT_DOUBLE_EQ(due, c.due) << c.event_time << " at " << c.speed;
    EXPECT_DOUBLE_EQ(macro::wait_seconds(due, c.elapsed), c.wait) << c.event_time;
  }
}

// The times of the moves that `recorded` replays as, on the real player driven by the fake
// clock, formatted as the fixture writes them.
std::vector<std::string> move_times(const std::vector<PlayerTest::Timed>& actions) {
  std::vector<std::string> times;
  times.reserve(actions.size());
  for (const PlayerTest::Timed& action : actions)
    times.push_back(action.substr(0, action.find(' ')));
  return times;
}

std::vector<std::string> as_times(const std::vector<double>& seconds) {
  std::vector<std::string> times;
  times.reserve(seconds.size());
  for (const double s : seconds) times.push_back(PlayerTest::seconds_text(s));
  return times;
}

// Clicks recorded 600 ms apart, unless a case says otherwise.
std::vector<double> every_600_ms(int count) {
  std::vector<double> times(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) times[static_cast<std::size_t>(i)] = 50.0 + 0.6 * i;
  return times;
}

// A change plays the rest of the recording at the new speed from the moment it is made: what was
// played before keeps its time, no event is sent early in a burst after a rise, none is held
// back after a fall, and a wait under way ends when the new speed says. The player is the real
// one, the changes come through the Speed Setting window's own call.
TEST_F(PlayerTest, ASpeedChangeScalesWhatIsLeftFromTheMomentOfTheChange) {
  struct Case {
    const char* name;
    double start_speed;
    std::vector<SpeedChange> changes;
    std::vector<double> recorded;
    std::vector<double> times;
  };
  const Case cases[] = {
      {"no change", 1.0, {}, every_600_ms(4), {0.0, 0.6, 1.2, 1.8}},
      {"1x to 2x at 2 s: 0.4 s of the gap left, played in 0.2 s, then 0.3 s apart",
       1.0,
       {{2.0, 2.0}},
       every_600_ms(7),
       {0.0, 0.6, 1.2, 1.8, 2.2, 2.5, 2.8}},
      {"1x to 4x at 2 s", 1.0, {{2.0, 4.0}}, every_600_ms(7), {0.0, 0.6, 1.2, 1.8, 2.1, 2.25, 2.4}},
      {"2x to 0.5x at 2 s: 4 s of the recording played, 0.2 s of its gap left takes 0.4 s",
       2.0,
       {{2.0, 0.5}},
       every_600_ms(9),
       {0.0, 0.3, 0.6, 0.9, 1.2, 1.5, 1.8, 2.4, 3.6}},
      {"0.1x to 10x 1 s into a 100 s wait: the wait ends 0.99 s later",
       0.1,
       {{1.0, 10.0}},
       {50.0, 60.0, 61.0},
       {0.0, 1.99, 2.09}},
      {"two changes within one wait", 1.0, {{0.2, 0.5}, {0.6, 4.0}}, {50.0, 51.0}, {0.0, 0.75}},
      {"a change to the same speed shifts nothing",
       1.0,
       {{0.3, 1.0}},
       every_600_ms(3),
       {0.0, 0.6, 1.2}},
      {"a change and back: only the time between them is scaled",
       1.0,
       {{0.1, 2.0}, {0.3, 1.0}},
       every_600_ms(3),
       {0.0, 0.4, 1.0}},
      {"a change before the first wait, at the start",
       1.0,
       {{0.0, 2.0}},
       every_600_ms(3),
       {0.0, 0.3, 0.6}},
  };
  for (const Case& c : cases) {
    build();
    open_window();
    app->playback_speed = c.start_speed;
    for (const double t : c.recorded) app->events.append(Event::move(1, 1, t));
    EXPECT_EQ(move_times(play_on_the_clock(c.changes)), as_times(c.times)) << c.name;
  }
}

// A player that has fallen behind (events overdue at the change) sends those at once and the
// rest on the new schedule: its lateness is not carried into the new anchor, and the anchor
// never moves back in time.
TEST(PlaybackTiming, AChangeWhileBehindKeepsTheScheduleNotTheLateness) {
  const PlaybackAnchor start{.recorded = 50.0, .speed = 1.0};
  // 0.8 s in, the event recorded at 0.5 s not yet replayed.
  const PlaybackAnchor faster = macro::change_speed(start, 0.8, 2.0);
  EXPECT_DOUBLE_EQ(faster.recorded, 50.8);
  EXPECT_DOUBLE_EQ(macro::wait_seconds(macro::due_seconds(faster, 50.5), 0.8), 0.0);
  EXPECT_NEAR(macro::due_seconds(faster, 51.0), 0.9, 1e-12);
  // A reading older than the anchor (another thread's clock read) counts as the anchor's time.
  const PlaybackAnchor again = macro::change_speed(faster, 0.7, 4.0);
  EXPECT_DOUBLE_EQ(again.elapsed, 0.8);
  EXPECT_DOUBLE_EQ(again.recorded, 50.8);
  EXPECT_NEAR(macro::due_seconds(again, 51.0), 0.85, 1e-12);
}

}  // namespace
