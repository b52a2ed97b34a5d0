#pragma once

// What every pointer listener facility promises (platform/pointer_listener.h), as one typed suite
// run against each implementation through a small driver:
//
//   struct Driver {
//     platform::PointerListenerFactory& listeners();
//     void move(int x, int y);            // the user's pointer moves there
//     void button(platform::MouseButton button, bool pressed);  // at the pointer
//     void wheel(platform::WheelAxis axis, int delta);           // at the pointer
//   };
//
// Include this header in one file per test binary, then INSTANTIATE_TYPED_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/pointer_listener.h"
#include "tests/support/deadline.h"

namespace contract {

using namespace std::chrono_literals;

// What a listener's callbacks saw, as "move 10,20", "press right 10,20",
// "wheel vertical -120 10,20" and "lost 12 held left" lines.
class SeenPointer {
 public:
  platform::PointerCallbacks callbacks() {
    return {.on_move = [this](int x, int y) { add("move " + at(x, y)); },
            .on_click =
                [this](int x, int y, platform::MouseButton button, bool pressed) {
                  add((pressed ? "press " : "release ") + std::string(button_name(button)) + " " +
                      at(x, y));
                },
            .on_wheel =
                [this](int x, int y, platform::WheelAxis axis, int delta) {
                  add("wheel " + std::string(axis_name(axis)) + " " + std::to_string(delta) + " " +
                      at(x, y));
                },
            .on_lost =
                [this](std::uint64_t lost, platform::ButtonSet held) {
                  std::string line = "lost " + std::to_string(lost) + " held";
                  for (const platform::MouseButton button : platform::MOUSE_BUTTONS) {
                    if (held.has(button)) line += " " + std::string(button_name(button));
                  }
                  add(line);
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
  // Everything but the moves: button events, wheel turns and losses.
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
  this->driver.button(platform::MouseButton::Left, true);
  this->driver.move(140, 150);
  this->driver.button(platform::MouseButton::Left, false);
  this->driver.move(160, 170);
  this->driver.button(platform::MouseButton::Right, true);
  this->driver.button(platform::MouseButton::Right, false);
  this->drain(seen, 211, 212);
  EXPECT_EQ(seen.clicks(),
            (std::vector<std::string>{"press left 101,102", "release left 140,150",
                                      "press right 160,170", "release right 160,170"}));
  EXPECT_EQ(seen.moves(), (std::vector<std::string>{"move 101,102", "move 140,150", "move 160,170",
                                                    "move 211,212"}));
}

TYPED_TEST_P(PointerListenerContract, EveryButtonAndWheelTurnArrivesNamedWithItsDelta) {
  using enum platform::MouseButton;
  using platform::WheelAxis;
  SeenPointer seen;
  const auto listener = this->start(seen);
  this->driver.move(120, 130);
  for (const platform::MouseButton button : {Middle, Back, Forward, Right, Left}) {
    this->driver.button(button, true);
  }
  for (const platform::MouseButton button : {Back, Left, Forward, Middle, Right}) {
    this->driver.button(button, false);
  }
  this->driver.wheel(WheelAxis::Vertical, -120);
  this->driver.wheel(WheelAxis::Vertical, 360);
  this->driver.move(125, 135);
  this->driver.wheel(WheelAxis::Horizontal, 120);
  this->driver.wheel(WheelAxis::Horizontal, -30);
  this->drain(seen, 213, 214);
  EXPECT_EQ(
      seen.clicks(),
      (std::vector<std::string>{
          "press middle 120,130", "press back 120,130", "press forward 120,130",
          "press right 120,130", "press left 120,130", "release back 120,130",
          "release left 120,130", "release forward 120,130", "release middle 120,130",
          "release right 120,130", "wheel vertical -120 120,130", "wheel vertical 360 120,130",
          "wheel horizontal 120 125,135", "wheel horizontal -30 125,135"}));
}

TYPED_TEST_P(PointerListenerContract, StopEndsOnlyThatListenerAndTheNextOneHears) {
  SeenPointer first;
  auto listener = this->start(first);
  this->drain(first, 50, 60);
  listener->stop();
  this->driver.move(70, 80);
  this->driver.button(platform::MouseButton::Left, true);
  this->driver.button(platform::MouseButton::Left, false);
  this->driver.wheel(platform::WheelAxis::Vertical, 120);

  SeenPointer second;
  const auto next = this->start(second);
  listener.reset();  // the old one going leaves the new one listening
  this->drain(second, 90, 100);
  EXPECT_FALSE(first.has("move 70,80"));
  EXPECT_TRUE(first.clicks().empty());
  EXPECT_FALSE(second.has("move 70,80"));
}

// A recording and a playback's watch on the hand listen at once: each hears everything, and
// either may stop first.
TYPED_TEST_P(PointerListenerContract, TwoListenersHearSideBySide) {
  SeenPointer first;
  SeenPointer second;
  auto one = this->start(first);
  const auto other = this->start(second);
  this->driver.move(61, 62);
  this->driver.button(platform::MouseButton::Left, true);
  this->driver.button(platform::MouseButton::Left, false);
  this->drain(first, 63, 64);
  this->drain(second, 65, 66);
  for (const SeenPointer* seen : {&first, &second}) {
    EXPECT_TRUE(seen->has("move 61,62"));
    EXPECT_EQ(seen->clicks(), (std::vector<std::string>{"press left 61,62", "release left 61,62"}));
  }
  one.reset();  // the first going leaves the second listening
  this->drain(second, 67, 68);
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
  {
    const test_support::Deadline deadline("stop() to return while a callback is under way");
    listener->stop();
  }
  let_go = true;
  listener.reset();
}

REGISTER_TYPED_TEST_SUITE_P(PointerListenerContract, MovesAndButtonsArriveInTheOrderMade,
                            EveryButtonAndWheelTurnArrivesNamedWithItsDelta,
                            StopEndsOnlyThatListenerAndTheNextOneHears, TwoListenersHearSideBySide,
                            StopDoesNotWaitForACallbackUnderWay);

}  // namespace contract
