#pragma once

// What every pointer listener facility promises (platform/pointer_listener.h), as one typed suite
// run against each implementation through a small driver:
//
//   struct Driver {
//     platform::PointerListenerFactory& listeners();
//     void move(int x, int y);            // the user's pointer moves there
//     void button(const char* name, bool pressed);  // "left", "right": at the pointer
//   };
//
// Include this header in one file per test binary, then INSTANTIATE_TYPED_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pointer_listener.h"

namespace contract {

using namespace std::chrono_literals;

// What a listener's callbacks saw, as "move 10,20" and "press right 10,20" lines.
class SeenPointer {
 public:
  platform::PointerCallbacks callbacks() {
    return {.on_move = [this](int x, int y) { add("move " + at(x, y)); },
            .on_click =
                [this](int x, int y, const std::string& button, bool pressed) {
                  add((pressed ? "press " : "release ") + button + " " + at(x, y));
                }};
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  bool has(const std::string& line) const {
    const auto all = lines();
    return std::find(all.begin(), all.end(), line) != all.end();
  }
  std::vector<std::string> clicks() const {
    std::vector<std::string> found;
    for (const auto& line : lines()) {
      if (line.rfind("move", 0) != 0) found.push_back(line);
    }
    return found;
  }
  // The moves in order, a move repeated at once counted once (a system may report it twice).
  std::vector<std::string> moves() const {
    std::vector<std::string> found;
    for (const auto& line : lines()) {
      if (line.rfind("move", 0) == 0 && (found.empty() || found.back() != line)) {
        found.push_back(line);
      }
    }
    return found;
  }

 private:
  static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

template <class Done>
bool eventually(Done done) {
  for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return done();
}

template <class Driver>
class PointerListenerContract : public ::testing::Test {
 protected:
  std::unique_ptr<platform::PointerListener> start(SeenPointer& seen) {
    return driver.listeners().start(seen.callbacks());
  }
  // A move to a spot used for nothing else: once it is seen, all sent before it has been.
  void drain(const SeenPointer& seen, int x, int y) {
    driver.move(x, y);
    ASSERT_TRUE(eventually(
        [&] { return seen.has("move " + std::to_string(x) + "," + std::to_string(y)); }));
  }

  Driver driver;
};

TYPED_TEST_SUITE_P(PointerListenerContract);

TYPED_TEST_P(PointerListenerContract, MovesAndButtonsArriveInTheOrderMade) {
  SeenPointer seen;
  const auto listener = this->start(seen);
  this->driver.move(101, 102);
  this->driver.button("left", true);
  this->driver.move(140, 150);
  this->driver.button("left", false);
  this->driver.move(160, 170);
  this->driver.button("right", true);
  this->driver.button("right", false);
  this->drain(seen, 211, 212);
  EXPECT_EQ(seen.clicks(),
            (std::vector<std::string>{"press left 101,102", "release left 140,150",
                                      "press right 160,170", "release right 160,170"}));
  EXPECT_EQ(seen.moves(), (std::vector<std::string>{"move 101,102", "move 140,150", "move 160,170",
                                                    "move 211,212"}));
}

TYPED_TEST_P(PointerListenerContract, StopEndsOnlyThatListenerAndTheNextOneHears) {
  SeenPointer first;
  auto listener = this->start(first);
  this->drain(first, 50, 60);
  listener->stop();
  this->driver.move(70, 80);
  this->driver.button("left", true);
  this->driver.button("left", false);

  SeenPointer second;
  const auto next = this->start(second);
  listener.reset();  // the old one going leaves the new one listening
  this->drain(second, 90, 100);
  EXPECT_FALSE(first.has("move 70,80"));
  EXPECT_TRUE(first.clicks().empty());
  EXPECT_FALSE(second.has("move 70,80"));
}

TYPED_TEST_P(PointerListenerContract, StopDoesNotWaitForACallbackUnderWay) {
  std::atomic<bool> in_callback{false};
  std::atomic<bool> let_go{false};  // set only once stop() has returned
  auto listener = this->driver.listeners().start({.on_move = [&](int, int) {
    in_callback = true;
    while (!let_go) std::this_thread::sleep_for(1ms);
  }});
  this->driver.move(33, 44);
  ASSERT_TRUE(eventually([&] { return in_callback.load(); }));
  listener->stop();  // a stop that waited for the callback would never return
  let_go = true;
  listener.reset();
}

REGISTER_TYPED_TEST_SUITE_P(PointerListenerContract, MovesAndButtonsArriveInTheOrderMade,
                            StopEndsOnlyThatListenerAndTheNextOneHears,
                            StopDoesNotWaitForACallbackUnderWay);

}  // namespace contract
