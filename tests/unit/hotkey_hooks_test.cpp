#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_keyboard_hooks.h"

// The keyboard hook facility's contract, through the in-memory facility that shares the real one's
// hook table and threading.
namespace {

using namespace std::chrono_literals;

class HooksTest : public ::testing::Test {
 protected:
  std::atomic<int> presses{0};
  headless::HeadlessKeyboardHooks hooks;  // after what its callbacks use: it goes first
  void count_presses_of(std::string_view hotkey) {
    hooks.add_hotkey(hotkey, [this] { ++presses; });
  }
};

TEST_F(HooksTest, CallbacksRunOnTheDispatcherThread) {
  std::thread::id seen;
  hooks.add_key_hook([&](const platform::KeyEvent&) { seen = std::this_thread::get_id(); });
  hooks.tap("a");
  hooks.settle();
  EXPECT_NE(seen, std::thread::id());
  EXPECT_NE(seen, std::this_thread::get_id());
}

TEST_F(HooksTest, HeldHotkeyFiresOnceAndAgainAfterRelease) {
  count_presses_of("f6");
  for (int i = 0; i < 5; ++i) hooks.press("f6");  // the first press and its auto-repeat
  hooks.release("f6");
  hooks.tap("f6");
  hooks.tap("f7");
  hooks.settle();
  EXPECT_EQ(presses, 2);
}

TEST_F(HooksTest, ChordFiresOnlyWithExactlyItsModifiers) {
  count_presses_of("ctrl+shift+a");
  for (const char* keys : {"a", "ctrl+a", "shift+a", "ctrl+shift+alt+a", "ctrl+shift+a"}) {
    hooks.tap(keys);
  }
  hooks.settle();
  EXPECT_EQ(presses, 1);
}

TEST_F(HooksTest, HotkeyRegisteredWhileItsKeyIsHeldWaitsForANewPress) {
  hooks.press("f7");
  count_presses_of("f7");
  hooks.press("f7");  // auto-repeat of the press made before
  hooks.release("f7");
  hooks.tap("f7");
  hooks.settle();
  EXPECT_EQ(presses, 1);
}

TEST_F(HooksTest, AllKeysHookSeesPressesAndReleasesWithModifiers) {
  std::vector<platform::KeyEvent> seen;
  hooks.add_key_hook([&](const platform::KeyEvent& e) { seen.push_back(e); });
  hooks.tap("ctrl+shift+a");
  hooks.settle();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "a");
  EXPECT_EQ(seen[0].modifiers, (std::vector<std::string>{"ctrl", "shift"}));
  EXPECT_TRUE(seen[0].down);
  EXPECT_FALSE(seen[1].down);
}

TEST_F(HooksTest, RegistrationErrors) {
  EXPECT_THROW(hooks.add_hotkey("ctrl+", [] {}), std::runtime_error);
  hooks.refuse("f13", "the key is taken");
  try {
    hooks.add_hotkey("F13", [] {});
    FAIL() << "registered a refused key";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the key is taken");
  }
  EXPECT_TRUE(hooks.hotkeys().empty());
}

TEST_F(HooksTest, RemoveWaitsForTheRunningCallbackAndStopsLaterOnes) {
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> calls{0};
  const auto id = hooks.add_key_hook([&](const platform::KeyEvent&) {
    if (++calls == 1) {
      entered.set_value();
      released.wait();
    }
  });
  hooks.tap("a");
  entered.get_future().wait();
  std::atomic<bool> removed{false};
  std::thread remover([&] {
    hooks.remove(id);
    removed = true;
  });
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(removed) << "remove() returned while the callback was still running";
  release.set_value();
  remover.join();
  hooks.tap("b");
  hooks.settle();
  EXPECT_EQ(calls, 1) << "the release of a, queued before the removal, must not reach it";
}

TEST_F(HooksTest, CallbackMayRemoveHooksIncludingItself) {
  platform::HookId self = 0;
  std::atomic<int> calls{0};
  self = hooks.add_key_hook([&](const platform::KeyEvent&) {
    ++calls;
    hooks.remove(self);
    hooks.remove_all();
    hooks.add_hotkey("f6", [] {});
  });
  hooks.tap("a");
  hooks.settle();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(hooks.hotkeys(), std::vector<std::string>{"f6"});
  EXPECT_FALSE(hooks.has_key_hooks());
}

TEST_F(HooksTest, RemovingTwiceOrAfterRemoveAllIsHarmless) {
  const auto id = hooks.add_key_hook([](const platform::KeyEvent&) {});
  hooks.remove_all();
  hooks.remove(id);
  hooks.remove(id);
  hooks.remove(12345);
  SUCCEED();
}

}  // namespace
