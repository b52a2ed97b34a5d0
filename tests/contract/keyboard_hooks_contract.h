#pragma once

// What every keyboard hook facility promises (platform/keyboard_hooks.h), as one typed suite run
// against each implementation through a small driver:
//
//   struct Driver {
//     platform::KeyboardHooks& hooks();
//     void press(std::string_view keys);    // "ctrl+shift+a": modifiers down, then the key
//     void release(std::string_view keys);  // the key up, then the modifiers
//     void settle();  // returns once every event sent so far has been handled
//     bool has_key_hooks();  // an all-keys hook is installed (its removal has not begun)
//   };
//
// A driver may send key events of F24 for itself (to settle); the tests ignore them.
// Include this header in one file per test binary, then INSTANTIATE_TYPED_TEST_SUITE_P.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/keyboard_hooks.h"
#include "tests/support/deadline.h"

namespace contract {

using namespace std::chrono_literals;

inline bool from_driver(const platform::KeyEvent& event) { return event.name == "f24"; }

template <class Driver>
class KeyboardHooksContract : public ::testing::Test {
 protected:
  void TearDown() override { hooks().remove_all(); }

  platform::KeyboardHooks& hooks() { return driver.hooks(); }
  void tap(std::string_view keys) {
    driver.press(keys);
    driver.release(keys);
  }
  void count_presses_of(std::string_view hotkey) {
    hooks().add_hotkey(hotkey, [this] { ++presses; });
  }
  // The events of the key named `key`, as "down ctrl+shift+a", in order.
  platform::HookId record_key(std::string_view key) {
    return hooks().add_key_hook([this, key = std::string(key)](const platform::KeyEvent& e) {
      if (e.name != key) return;
      std::string text = e.down ? "down " : "up ";
      for (const auto& m : e.modifiers) text += m + "+";
      const std::lock_guard lock(mutex);
      seen.push_back(text + e.name);
    });
  }
  std::vector<std::string> recorded() {
    const std::lock_guard lock(mutex);
    return seen;
  }

  std::atomic<int> presses{0};
  std::mutex mutex;
  std::vector<std::string> seen;
  Driver driver;  // after what its callbacks use: it goes first
};

TYPED_TEST_SUITE_P(KeyboardHooksContract);

TYPED_TEST_P(KeyboardHooksContract, CallbacksRunOnTheDispatcherThread) {
  std::atomic<std::thread::id> seen;
  this->hooks().add_key_hook([&](const platform::KeyEvent& e) {
    if (!from_driver(e)) seen = std::this_thread::get_id();
  });
  this->tap("a");
  this->driver.settle();
  EXPECT_NE(seen.load(), std::thread::id());
  EXPECT_NE(seen.load(), std::this_thread::get_id());
}

TYPED_TEST_P(KeyboardHooksContract, HeldHotkeyFiresOnceAndAgainAfterRelease) {
  this->count_presses_of("f6");
  for (int i = 0; i < 5; ++i) this->driver.press("f6");  // the first press and its auto-repeat
  this->driver.release("f6");
  this->tap("f6");
  this->tap("f7");
  this->driver.settle();
  EXPECT_EQ(this->presses, 2);
}

TYPED_TEST_P(KeyboardHooksContract, ChordFiresOnlyWithExactlyItsModifiers) {
  this->count_presses_of("ctrl+shift+a");
  for (const char* keys : {"a", "ctrl+a", "shift+a", "ctrl+shift+alt+a", "ctrl+shift+a"}) {
    this->tap(keys);
  }
  this->driver.settle();
  EXPECT_EQ(this->presses, 1);
}

TYPED_TEST_P(KeyboardHooksContract, HotkeyRegisteredWhileItsKeyIsHeldWaitsForANewPress) {
  this->driver.press("f7");
  this->driver.settle();
  this->count_presses_of("f7");
  this->driver.press("f7");  // auto-repeat of the press made before
  this->driver.release("f7");
  this->tap("f7");
  this->driver.settle();
  EXPECT_EQ(this->presses, 1);
}

TYPED_TEST_P(KeyboardHooksContract, AllKeysHookSeesPressesAndReleasesWithModifiersInOrder) {
  this->record_key("a");
  this->record_key("page down");
  this->tap("ctrl+shift+a");
  this->tap("windows+alt+shift+ctrl+page down");
  this->driver.settle();
  EXPECT_EQ(this->recorded(), (std::vector<std::string>{
                                  "down ctrl+shift+a",
                                  "up ctrl+shift+a",
                                  "down ctrl+shift+alt+windows+page down",
                                  "up ctrl+shift+alt+windows+page down",
                              }));
}

TYPED_TEST_P(KeyboardHooksContract, HotkeysThatNameNoKeyAreRefused) {
  for (const char* hotkey : {"ctrl+", "", "ctrl+ctrl+a"}) {
    EXPECT_THROW(this->hooks().add_hotkey(hotkey, [] {}), std::runtime_error) << hotkey;
  }
  this->count_presses_of("f6");  // the refusals left nothing behind that would stop this one
  this->tap("f6");
  this->driver.settle();
  EXPECT_EQ(this->presses, 1);
}

// Judged by events, not by a pause: the callback is let go once remove() has taken the hook out
// of the facility, and must be over by the time remove() has returned.
TYPED_TEST_P(KeyboardHooksContract, RemoveWaitsForTheRunningCallbackAndStopsLaterOnes) {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls{0};
  std::atomic<bool> callback_over{false};
  const auto id = this->hooks().add_key_hook([&](const platform::KeyEvent& e) {
    if (from_driver(e)) return;
    if (++calls == 1) {
      entered.set_value();
      released.wait();
      callback_over = true;
    }
  });
  this->tap("a");
  const test_support::Deadline deadline("the callback to start, and remove() to end after it");
  entered.get_future().wait();
  std::promise<void> removing;
  bool over_at_return = false;
  std::thread remover([&] {
    removing.set_value();
    this->hooks().remove(id);
    over_at_return = callback_over;
  });
  removing.get_future().wait();
  while (this->driver.has_key_hooks()) std::this_thread::yield();
  release.set_value();
  remover.join();
  EXPECT_TRUE(over_at_return) << "remove() returned while the callback was still running";
  this->tap("b");
  this->driver.settle();
  EXPECT_EQ(calls, 1) << "the release of a, queued before the removal, must not reach it";
}

TYPED_TEST_P(KeyboardHooksContract, ARemovedHotkeyStopsAtOnceEvenWhileItsCallbackRuns) {
  const auto id = this->hooks().add_hotkey("f6", [this] {
    ++this->presses;
    std::this_thread::sleep_for(50ms);
  });
  this->tap("f6");
  for (auto until = std::chrono::steady_clock::now() + 2s;
       this->presses == 0 && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(this->presses, 1);
  this->hooks().remove(id);  // returns once the sleeping callback has
  this->tap("f6");
  this->driver.settle();
  EXPECT_EQ(this->presses, 1);
}

TYPED_TEST_P(KeyboardHooksContract, CallbackMayRemoveHooksIncludingItselfAndAddOthers) {
  platform::HookId self = 0;
  std::atomic<int> calls{0};
  self = this->hooks().add_key_hook([&](const platform::KeyEvent& e) {
    if (from_driver(e)) return;
    if (++calls > 1) return;
    this->hooks().remove(self);
    this->hooks().remove_all();
    this->count_presses_of("f6");
  });
  this->tap("a");
  this->driver.settle();
  this->tap("b");
  this->tap("f6");
  this->driver.settle();
  EXPECT_EQ(calls, 1) << "the removed hook still ran";
  EXPECT_EQ(this->presses, 1) << "the hotkey added by the callback does not fire";
}

TYPED_TEST_P(KeyboardHooksContract, RemovingTwiceOrAfterRemoveAllIsHarmless) {
  const auto id = this->hooks().add_key_hook([](const platform::KeyEvent&) {});
  this->hooks().remove_all();
  this->hooks().remove(id);
  this->hooks().remove(id);
  this->hooks().remove(12345);
  this->count_presses_of("f6");
  this->tap("f6");
  this->driver.settle();
  EXPECT_EQ(this->presses, 1);
}

REGISTER_TYPED_TEST_SUITE_P(KeyboardHooksContract, CallbacksRunOnTheDispatcherThread,
                            HeldHotkeyFiresOnceAndAgainAfterRelease,
                            ChordFiresOnlyWithExactlyItsModifiers,
                            HotkeyRegisteredWhileItsKeyIsHeldWaitsForANewPress,
                            AllKeysHookSeesPressesAndReleasesWithModifiersInOrder,
                            HotkeysThatNameNoKeyAreRefused,
                            RemoveWaitsForTheRunningCallbackAndStopsLaterOnes,
                            ARemovedHotkeyStopsAtOnceEvenWhileItsCallbackRuns,
                            CallbackMayRemoveHooksIncludingItselfAndAddOthers,
                            RemovingTwiceOrAfterRemoveAllIsHarmless);

}  // namespace contract
