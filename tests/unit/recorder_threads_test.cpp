#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app_fixture.h"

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

}  // namespace
