#include "player_fixture.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

// "0.250 press left": the time to the millisecond, then the action.
std::string timed(double at, const headless::HeadlessPointer::Action& action) {
  std::string what = action.what;
  if (what == "move") {
    what += " " + std::to_string(action.x) + " " + std::to_string(action.y);
  } else if (what == "wheel") {
    what += " " + std::to_string(action.delta);
  } else {
    what += " " + std::string(platform::button_name(action.button));
  }
  return PlayerTest::seconds_text(at) + " " + what;
}

}  // namespace

std::string PlayerTest::seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::vector<PlayerTest::Timed> PlayerTest::play_on_the_clock(
    const std::vector<SpeedChange>& changes, std::optional<double> stop_at) {
  hp.clock.set_auto_advance(false);
  const double start = hp.clock.now();
  std::mutex mutex;
  std::vector<double> times;
  hp.pointer.on_action([&](std::size_t) {
    std::lock_guard lock(mutex);
    times.push_back(hp.clock.now() - start);
  });
  const std::size_t before = hp.pointer.actions().size();
  const auto finished = [&] { return app->playback_run && app->playback_run->finished(); };
  // The player is in a wait that began after the `seen` first ones, or has ended.
  const auto waiting_after = [&](std::size_t seen) {
    return hp.toolkit.pump_until(
        [&] { return finished() || (hp.clock.waits().size() > seen && hp.clock.waiters() == 1); });
  };
  press_playback();
  // Clock readings, not seconds into the playback: a step to `end - now` then lands on `end`
  // exactly, as the fake clock's own wait reckons it.
  const auto at = [&](double seconds) { return start + seconds; };
  const auto advance_to = [&](double when) {
    const double now = hp.clock.now();
    if (when > now) hp.clock.advance(when - now);
  };
  std::size_t next_change = 0;
  bool ok = waiting_after(0);
  double begun = hp.clock.now();  // when the wait under way began
  while (ok && !finished()) {
    const std::size_t seen = hp.clock.waits().size();
    const double end = begun + hp.clock.waits().back();
    const bool change = next_change < changes.size() && at(changes[next_change].at) < end;
    if (stop_at && at(*stop_at) < end && (!change || *stop_at <= changes[next_change].at)) {
      advance_to(at(*stop_at));
      app->abort_playback();
      stop_at.reset();
    } else if (change) {
      advance_to(at(changes[next_change].at));
      const double speed = changes[next_change++].speed;
      const bool same = app->playback_speed == speed;
      macro::set_playback_speed(*app, speed);
      if (same) continue;  // the wait goes on undisturbed
    } else {
      advance_to(end);
    }
    ok = waiting_after(seen);
    begun = hp.clock.now();
  }
  EXPECT_TRUE(ok) << "the playback did not end";
  hp.pointer.on_action({});
  const std::vector<Action> actions = hp.pointer.actions();
  std::vector<Timed> out;
  std::lock_guard lock(mutex);
  for (std::size_t i = before; i < actions.size(); ++i)
    out.push_back(timed(times.at(i - before), actions[i]));
  return out;
}
