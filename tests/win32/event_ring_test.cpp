#include "platform/win32/hooks/event_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/support/deadline.h"

// The hook thread's channel to a dispatcher: every event arrives, in order, however the wakes
// fall between the dispatcher's look and its sleep; a close or the other reason ends a wait.
namespace {

using Ring = win32::EventRing<int, 8>;

TEST(EventRing, EveryEventArrivesInOrderThroughAFullRingAndEveryWakePattern) {
  Ring ring;
  constexpr int EVENTS = 20000;
  std::vector<int> got;
  std::thread dispatcher([&] {
    while (static_cast<int>(got.size()) < EVENTS) {
      if (auto event = ring.pop([] { return false; })) got.push_back(*event);
    }
  });
  for (int i = 0; i < EVENTS;) {
    if (ring.push(i)) {
      ++i;
      if (i % 3 != 0) ring.notify();  // some pushes wake at once, others with the next wake
    } else {
      ring.notify();  // full: the dispatcher is behind
      std::this_thread::yield();
    }
  }
  ring.notify();
  {
    const test_support::Deadline deadline(
        "the dispatcher to take every event (a lost wake leaves it asleep)");
    dispatcher.join();
  }
  ASSERT_EQ(got.size(), static_cast<std::size_t>(EVENTS));
  for (int i = 0; i < EVENTS; ++i) ASSERT_EQ(got[i], i);
}

TEST(EventRing, ACloseOrTheOtherReasonEndsAWaitWithNothing) {
  for (bool closing : {true, false}) {
    Ring ring;
    std::atomic<bool> other = false;
    std::atomic<bool> waiting = false;
    std::thread dispatcher([&] {
      waiting = true;
      EXPECT_FALSE(ring.pop([&] { return other.load(); }).has_value()) << closing;
    });
    const test_support::Deadline deadline(closing
                                              ? "a close to end the dispatcher's wait"
                                              : "the other reason to end the dispatcher's wait");
    while (!waiting) std::this_thread::yield();
    if (closing) {
      ring.close();
    } else {
      other = true;
      ring.notify(true);
    }
    dispatcher.join();
    EXPECT_EQ(ring.closed(), closing);
  }
}

TEST(EventRing, AFullRingRefusesTheNewestEvent) {
  Ring ring;
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(ring.push(i));
  EXPECT_FALSE(ring.push(8));
  EXPECT_EQ(ring.pop([] { return false; }), 0);
  EXPECT_TRUE(ring.push(8));
}

}  // namespace
