#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <thread>

#include "app_fixture.h"
#include "tests/support/deadline.h"

// The recording shared by the listener's thread, the interface thread and a reader, as a
// playback reads it. Meant for ThreadSanitizer as much as for its assertions.
namespace {

TEST_F(AppTest, ListenerAppendsWhileRecordingsRestartAndAReaderWalks) {
  ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
  std::atomic<bool> done{false};
  std::thread pointer([&] {
    for (int i = 0; !done; ++i) {
      hp.clock.advance(0.01);
      hp.pointer_listeners.move(i, i);
      hp.pointer_listeners.click(i, i, platform::MouseButton::Left, i % 2 == 0);
    }
  });
  std::atomic<int> walked{0};
  std::thread reader([&] {
    while (!done) {
      const auto events = app->events.snapshot();
      // A recording grows in the order of the events, whatever else goes on.
      for (std::size_t i = 1; i < events.size(); ++i) {
        ASSERT_LE(events[i - 1].time, events[i].time);
      }
      ++walked;
    }
  });
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    std::this_thread::yield();
  }
  done = true;
  pointer.join();
  reader.join();
  hp.pointer_listeners.settle();
  EXPECT_FALSE(app->recording);
  EXPECT_FALSE(hp.pointer_listeners.listening());
  const std::size_t kept = app->events.size();
  hp.pointer_listeners.move(1, 1);
  hp.pointer_listeners.settle();
  EXPECT_EQ(app->events.size(), kept);
  EXPECT_GT(walked, 0);
}

// Stops that come in a storm of moves, presses and wheel turns, with pauses kept and left out. A
// stop ends the recording when it returns: nothing is appended after it, and the record of the
// pointer's last place that it adds stays in order with the rest (10 ms after the one before it
// where pauses are left out), however the listener's last callback fell against it.
TEST_F(AppTest, AStopInAStormOfEventsEndsTheRecordingInOrder) {
  ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
  for (int round = 0; round < 300; ++round) {
    const bool keep_pauses = round % 2 == 0;
    app->record_delay = keep_pauses;
    ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    std::atomic<bool> done{false};
    std::thread pointer([&] {
      // Moves 4 ms apart, so that most are thinned out and the stop has one to add.
      for (int i = 0; !done; ++i) {
        hp.clock.advance(0.004);
        hp.pointer_listeners.move(i, round);
        const auto button =
            i % 20 < 10 ? platform::MouseButton::Left : platform::MouseButton::Right;
        if (i % 5 == 0) hp.pointer_listeners.click(i, round, button, i % 10 == 0);
        if (i % 3 == 0) hp.pointer_listeners.wheel(i, round, platform::WheelAxis::Vertical, 120);
      }
    });
    {
      const test_support::Deadline deadline("the listener's first events to be recorded");
      while (app->events.size() < static_cast<std::size_t>(1 + round % 7)) {
        std::this_thread::yield();
      }
    }
    ASSERT_TRUE(hp.toolkit.click(*app->record_btn));
    const auto at_stop = app->events.snapshot();
    done = true;
    pointer.join();
    hp.pointer_listeners.settle();
    const auto events = app->events.snapshot();
    ASSERT_EQ(events.size(), at_stop.size()) << "appended after the stop, round " << round;
    for (std::size_t i = 1; i < events.size(); ++i) {
      const double step = events[i].time - events[i - 1].time;
      if (keep_pauses) {
        ASSERT_GE(step, 0.0) << "round " << round << ", event " << i;
      } else {
        ASSERT_NEAR(step, 0.01, 1e-9) << "round " << round << ", event " << i;
      }
    }
  }
}

}  // namespace
