#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "platform/win32/factories.h"

namespace {

// A stop from another thread ends waits of every length; no timing is asserted (a wait that
// never ends fails the test by its time limit).
TEST(ClickerClock, AStopEndsAWaitOfAnyLength) {
  auto clock = win32::make_clock();
  for (double seconds : {10.0, 3600.0, 3.6e23, static_cast<double>(INFINITY)}) {
    auto stop = clock->make_stop_signal();
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      stop->set();
    });
    EXPECT_FALSE(clock->wait(seconds, *stop)) << seconds;
    stopper.join();
    EXPECT_FALSE(clock->wait(0.0, *stop)) << "a set stop ends every later wait at once";
  }
}

TEST(ClickerClock, AWaitThatRunsOutReturnsTrueAfterItsTime) {
  auto clock = win32::make_clock();
  auto stop = clock->make_stop_signal();
  for (double seconds : {0.0, 0.0005, 0.01, 0.03, -1.0, static_cast<double>(NAN)}) {
    const double start = clock->now();
    EXPECT_TRUE(clock->wait(seconds, *stop)) << seconds;
    if (seconds > 0) {
      EXPECT_GE(clock->now() - start, seconds) << seconds;
    }
  }
}

// A signal of another kind is refused loudly instead of being cast to the clock's own.
TEST(ClickerClock, AStopSignalOfAnotherKindIsRefused) {
  class ForeignStop : public platform::StopSignal {
   public:
    void set() override {}
    bool is_set() const override { return false; }
  };
  auto clock = win32::make_clock();
  ForeignStop foreign;
  EXPECT_THROW(clock->wait(0.01, foreign), std::logic_error);
}

}  // namespace
