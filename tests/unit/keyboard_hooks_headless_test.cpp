#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_keyboard_hooks.h"
#include "tests/contract/keyboard_hooks_contract.h"
#include "tests/support/deadline.h"

// The keyboard hook facility's contract through the in-memory facility, which shares the real
// one's hook table and threading; then what only the stand-in does.
namespace {

struct HeadlessDriver {
  headless::HeadlessKeyboardHooks facility;
  platform::KeyboardHooks& hooks() { return facility; }
  void press(std::string_view keys) { facility.press(keys); }
  void release(std::string_view keys) { facility.release(keys); }
  void settle() {
    const test_support::Deadline deadline("every key event sent so far to be handled");
    facility.settle();
  }
  bool has_key_hooks() { return facility.has_key_hooks(); }
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, KeyboardHooksContract, HeadlessDriver);
}  // namespace contract

namespace {

TEST(HeadlessKeyboardHooks, ARefusedKeyFailsWithItsReasonAndRegistersNothing) {
  headless::HeadlessKeyboardHooks hooks;
  hooks.refuse("f13", "the key is taken");
  try {
    hooks.add_hotkey("F13", [] {});
    FAIL() << "registered a refused key";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "the key is taken");
  }
  EXPECT_TRUE(hooks.hotkeys().empty());
}

}  // namespace
