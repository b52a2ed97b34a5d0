#pragma once

// What every clock promises about its waits (platform/clock.h), as one typed suite run against
// each implementation through a small driver:
//
//   struct Driver {
//     platform::Clock& clock();
//     // Whether time passes by itself during a wait: always for a real clock; a clock whose
//     // time moves only when told makes a finite wait pass at once while this is on.
//     void time_passes(bool on);
//   };
//
// No timing is asserted: every wait has a deadline, and one that never ends fails the test with
// its length and what was to end it.
// Include this header in one file per test binary, then INSTANTIATE_TYPED_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/clock.h"
#include "tests/support/deadline.h"

namespace contract {

template <class Driver>
class ClockContract : public ::testing::Test {
 protected:
  platform::Clock& clock() { return driver.clock(); }
  bool wait(double seconds, platform::StopSignal& stop, const std::string& ending) {
    const test_support::Deadline deadline(waiting(seconds, ending));
    return clock().wait(seconds, stop);
  }
  bool wait_and_prepare(double seconds, platform::StopSignal& stop,
                        const std::function<void()>& prepare, const std::string& ending) {
    const test_support::Deadline deadline(waiting(seconds, ending));
    return clock().wait_and_prepare(seconds, stop, prepare);
  }
  Driver driver;

 private:
  static std::string waiting(double seconds, const std::string& ending) {
    std::ostringstream text;
    text << "a wait of " << seconds << " s to end " << ending;
    return text.str();
  }
};

TYPED_TEST_SUITE_P(ClockContract);

TYPED_TEST_P(ClockContract, AStopFromAnotherThreadEndsAWaitOfAnyLength) {
  this->driver.time_passes(false);
  for (double seconds : {10.0, 3600.0, 3.6e23, static_cast<double>(INFINITY)}) {
    auto stop = this->clock().make_stop_signal();
    std::thread stopper([&] {
      // Most often the wait is under way by then; a stop that comes first ends it too.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      stop->set();
    });
    EXPECT_FALSE(this->wait(seconds, *stop, "at a stop from another thread")) << seconds;
    stopper.join();
    EXPECT_FALSE(this->wait(0.0, *stop, "at once, its stop set"))
        << "a set stop ends every later wait at once";
  }
}

// Set before its first wait, the signal ends that wait however long it was to be.
TYPED_TEST_P(ClockContract, ASignalSetBeforeAnyWaitEndsTheFirst) {
  this->driver.time_passes(false);
  for (double seconds : {0.01, 10.0, static_cast<double>(INFINITY)}) {
    auto stop = this->clock().make_stop_signal();
    stop->set();
    EXPECT_FALSE(this->wait(seconds, *stop, "at once, its stop set")) << seconds;
  }
}

TYPED_TEST_P(ClockContract, AWaitThatRunsOutReturnsTrueAfterItsTime) {
  this->driver.time_passes(true);
  auto stop = this->clock().make_stop_signal();
  for (double seconds : {0.0, 0.0005, 0.01, 0.03, -1.0, static_cast<double>(NAN)}) {
    const double start = this->clock().now();
    EXPECT_TRUE(this->wait(seconds, *stop, "when its time is out")) << seconds;
    if (seconds > 0) {
      EXPECT_GE(this->clock().now() - start, seconds - 1e-9) << seconds;  // up to rounding
    }
  }
}

// A reset signal lets waits last their time again, and a set after it ends a wait as before.
TYPED_TEST_P(ClockContract, AResetSignalLetsWaitsRunAndEndsThemWhenSetAgain) {
  auto stop = this->clock().make_stop_signal();
  stop->set();
  stop->reset();
  EXPECT_FALSE(stop->is_set());
  this->driver.time_passes(true);
  EXPECT_TRUE(this->wait(0.01, *stop, "when its time is out, its stop reset"));
  this->driver.time_passes(false);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop->set();
  });
  EXPECT_FALSE(this->wait(3600.0, *stop, "at a stop set again"));
  stopper.join();
}

// What is to be prepared runs once, within the wait, which still lasts its whole time; never when
// the stop comes first; a stop that comes while it runs ends the wait as a stop.
TYPED_TEST_P(ClockContract, AWaitPreparesOnceBeforeItEndsAndNotAfterAStop) {
  this->driver.time_passes(true);
  auto stop = this->clock().make_stop_signal();
  for (double seconds : {0.0, 0.002, 0.03}) {
    int prepared = 0;
    const double start = this->clock().now();
    EXPECT_TRUE(this->wait_and_prepare(
        seconds, *stop, [&] { ++prepared; }, "when its time is out"))
        << seconds;
    EXPECT_GE(this->clock().now() - start, seconds - 1e-9) << seconds;
    EXPECT_EQ(prepared, 1) << seconds;
  }
  EXPECT_FALSE(this->wait_and_prepare(
      0.01, *stop, [&] { stop->set(); }, "at a stop it prepared"));
  int prepared = 0;
  EXPECT_FALSE(this->wait_and_prepare(
      0.0, *stop, [&] { ++prepared; }, "at once, its stop set"));
  this->driver.time_passes(false);
  stop->reset();
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop->set();
  });
  EXPECT_FALSE(this->wait_and_prepare(
      3600.0, *stop, [&] { ++prepared; }, "at a stop from another thread"));
  stopper.join();
  EXPECT_EQ(prepared, 0) << "nothing is prepared for a wait that was stopped";
}

// A signal of another kind is refused loudly instead of being cast to the clock's own.
TYPED_TEST_P(ClockContract, AStopSignalOfAnotherKindIsRefused) {
  class ForeignStop : public platform::StopSignal {
   public:
    void set() override {}
    bool is_set() const override { return false; }
    void reset() override {}
  };
  ForeignStop foreign;
  EXPECT_THROW(this->wait(0.01, foreign, "in a refusal of its stop"), std::logic_error);
}

REGISTER_TYPED_TEST_SUITE_P(ClockContract, AStopFromAnotherThreadEndsAWaitOfAnyLength,
                            ASignalSetBeforeAnyWaitEndsTheFirst,
                            AWaitThatRunsOutReturnsTrueAfterItsTime,
                            AResetSignalLetsWaitsRunAndEndsThemWhenSetAgain,
                            AWaitPreparesOnceBeforeItEndsAndNotAfterAStop,
                            AStopSignalOfAnotherKindIsRefused);

}  // namespace contract
