#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

#include "tests/support/deadline.h"
#include "ui/toolkit/backend.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

// What every toolkit backend promises about invoke(), run against each backend by a driver:
//   struct Driver {
//     ui::Backend& backend();
//     // Interface thread: returns once `count` calls from other threads wait inside invoke().
//     void until_calls_wait(std::size_t count);
//   };
// The driver is made on the interface thread, which is the test's thread.
namespace contract {

template <class Driver>
class BackendInvoke : public ::testing::Test {
 protected:
  ui::Backend& tk() { return driver.backend(); }
  Driver driver;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(driver.backend(), "Invoke");
};

TYPED_TEST_SUITE_P(BackendInvoke);

TYPED_TEST_P(BackendInvoke, OnTheInterfaceThreadTheFunctionRunsAtOnce) {
  int runs = 0;
  this->tk().invoke([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(this->tk().invoke([] { throw std::logic_error("here"); }), std::logic_error);
}

// The worker needs the interface thread while the interface thread waits for the worker.
TYPED_TEST_P(BackendInvoke, AWorkerIsServedWhileTheInterfaceWaitsAndGetsItsErrorsBack) {
  auto status = ui::Label::create(*this->root, "Idle");
  std::atomic<bool> finished = false;
  std::atomic<bool> ran_on_ui = false;
  std::string error;
  std::thread worker([&] {
    for (int i = 1; i <= 3; ++i) {
      this->tk().invoke([&, i] {
        ran_on_ui = this->tk().on_ui_thread();
        status->set_text("step " + std::to_string(i));
      });
    }
    try {
      this->tk().invoke([] { throw std::runtime_error("from the handler"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    finished = true;
    this->tk().wake();
  });
  {
    const test_support::Deadline deadline(
        "the interface's wait to end, serving the worker's calls");
    this->tk().wait_serving_invokes([&] { return finished.load(); });
    worker.join();
  }
  EXPECT_TRUE(ran_on_ui);
  EXPECT_EQ(status->text(), "step 3");
  EXPECT_EQ(error, "from the handler");
}

// One answer on every thread once the interface has shut down: a caller already waiting, a
// later caller, and the interface thread itself all get LoopEnded, and nothing runs.
TYPED_TEST_P(BackendInvoke, AfterShutDownEveryCallerGetsLoopEndedAndNothingRuns) {
  std::atomic<int> ran = 0;
  std::atomic<bool> early_ended = false;
  std::thread early([&] {
    try {
      this->tk().invoke([&] { ++ran; });
    } catch (const ui::LoopEnded&) {
      early_ended = true;
    }
  });
  {
    const test_support::Deadline deadline("a waiting call to get its answer at the shut-down");
    this->driver.until_calls_wait(1);
    this->tk().shut_down();
    early.join();
  }
  EXPECT_TRUE(early_ended);

  {
    const test_support::Deadline deadline("a call after the shut-down to be refused");
    std::thread late([&] { EXPECT_THROW(this->tk().invoke([&] { ++ran; }), ui::LoopEnded); });
    late.join();
  }
  EXPECT_THROW(this->tk().invoke([&] { ++ran; }), ui::LoopEnded);
  EXPECT_EQ(ran, 0);
}

// A call that waits serving invokes (a stop waiting for a playback's end) serves the calls queued
// behind it, one of which the thread it waits for may be making (the playback's status).
TYPED_TEST_P(BackendInvoke, ACallThatWaitsServingInvokesServesTheCallsQueuedBehindIt) {
  std::atomic<bool> second_ran = false;
  std::atomic<bool> first_done = false;
  std::thread first([&] {
    this->tk().invoke([&] { this->tk().wait_serving_invokes([&] { return second_ran.load(); }); });
    first_done = true;
    this->tk().wake();
  });
  this->driver.until_calls_wait(1);
  std::thread second([&] { this->tk().invoke([&] { second_ran = true; }); });
  this->driver.until_calls_wait(2);
  {
    const test_support::Deadline deadline("the first call's wait to serve the second call");
    this->tk().wait_serving_invokes([&] { return first_done.load(); });
    first.join();
    second.join();
  }
  EXPECT_TRUE(second_ran);
}

REGISTER_TYPED_TEST_SUITE_P(BackendInvoke, OnTheInterfaceThreadTheFunctionRunsAtOnce,
                            AWorkerIsServedWhileTheInterfaceWaitsAndGetsItsErrorsBack,
                            ACallThatWaitsServingInvokesServesTheCallsQueuedBehindIt,
                            AfterShutDownEveryCallerGetsLoopEndedAndNothingRuns);

}  // namespace contract
