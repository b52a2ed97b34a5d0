#include "platform/win32/hooks/raw_pointer_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The pointer hook's queue when its dispatcher falls behind: the events that find it full are
// dropped, and the first one that finds room again goes in behind a report of how many were
// and of the buttons the system has down just before it.
namespace {

using platform::ButtonSet;
using platform::MouseButton;
using win32::PointerAction;
using win32::RawPointer;

TEST(PointerLoss, TheButtonsDownBeforeTheNextEventWhetherTheSystemHasAppliedItOrNot) {
  using enum MouseButton;
  struct Case {
    ButtonSet down;  // as read while the hook handles the event
    PointerAction action;
    MouseButton button;
    ButtonSet before;
  };
  const Case cases[] = {
      {{Left}, PointerAction::Press, Left, {}},                // the press already applied
      {{}, PointerAction::Press, Left, {}},                    // not yet
      {{Right}, PointerAction::Release, Left, {Right, Left}},  // the release already applied
      {{Left}, PointerAction::Release, Left, {Left}},          // not yet
      {{Middle}, PointerAction::Move, Left, {Middle}},
      {{Back}, PointerAction::Wheel, Left, {Back}},
  };
  for (const Case& c : cases) {
    const RawPointer next{.action = c.action, .button = c.button};
    EXPECT_EQ(win32::down_before(c.down, next), c.before) << static_cast<int>(c.action);
  }
}

// The system's asynchronous state names the physical buttons; the hook's messages name the
// primary and the secondary, swapped with them when the user swaps them.
TEST(PointerLoss, SwappedButtonsAreNamedAsTheHooksMessagesNameThem) {
  using enum MouseButton;
  struct Case {
    ButtonSet physical;
    ButtonSet unswapped, swapped;
  };
  const Case cases[] = {
      {{Left}, {Left}, {Right}},
      {{Right}, {Right}, {Left}},
      {{Left, Right}, {Left, Right}, {Left, Right}},
      {{Middle, Back, Forward}, {Middle, Back, Forward}, {Middle, Back, Forward}},
      {{Left, Forward}, {Left, Forward}, {Right, Forward}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(win32::named_as_messages(c.physical, false), c.unswapped);
    EXPECT_EQ(win32::named_as_messages(c.physical, true), c.swapped);
  }
}

// What the system has down, as the test says, and how often the queue asked.
ButtonSet system_down;
int reads = 0;
ButtonSet read_system_down() {
  ++reads;
  return system_down;
}

RawPointer move(int x) { return {.action = PointerAction::Move, .x = x}; }

// "move X", "press right", "lost N held left right".
std::string line(const RawPointer& e) {
  switch (e.action) {
    case PointerAction::Move:
      return "move " + std::to_string(e.x);
    case PointerAction::Press:
    case PointerAction::Release:
      return std::string(e.action == PointerAction::Press ? "press " : "release ") +
             std::string(platform::button_name(e.button));
    case PointerAction::Wheel:
      return "wheel";
    case PointerAction::Lost: {
      std::string text = "lost " + std::to_string(e.lost) + " held";
      for (const MouseButton b : platform::MOUSE_BUTTONS) {
        if (e.held.has(b)) text += " " + std::string(platform::button_name(b));
      }
      return text;
    }
  }
  return "?";
}

TEST(RawPointerQueue, AFullQueueReportsWhatItDroppedBeforeTheNextEventThatFits) {
  constexpr int CAPACITY = static_cast<int>(win32::RawPointerQueue::CAPACITY);
  const auto queue = std::make_unique<win32::RawPointerQueue>(read_system_down);
  std::vector<std::string> popped;
  const auto pop = [&](int n) {
    for (int i = 0; i < n; ++i) popped.push_back(line(*queue->pop()));
  };
  for (int x = 0; x < CAPACITY; ++x) queue->push(move(x));
  // Full: the left button's release goes, and two moves.
  queue->push({.action = PointerAction::Release, .button = MouseButton::Left});
  queue->push(move(-1));
  queue->push(move(-2));
  pop(2);
  // Room for two: the report, then the right button's press (already applied by the system).
  system_down = {MouseButton::Right};
  queue->push({.action = PointerAction::Press, .button = MouseButton::Right});
  queue->push(move(-3));  // full again: dropped, and the system not asked while it is full
  EXPECT_EQ(reads, 1);
  pop(1);
  queue->push(move(-4));  // room for the report alone: the move is dropped after it
  pop(2);
  queue->push(move(5000));
  queue->notify();
  pop(CAPACITY);
  EXPECT_EQ(reads, 3);

  std::vector<std::string> expected;
  expected.reserve(CAPACITY + 5);
  for (int x = 0; x < CAPACITY; ++x) expected.push_back("move " + std::to_string(x));
  for (const char* l :
       {"lost 3 held", "press right", "lost 1 held right", "lost 1 held right", "move 5000"}) {
    expected.emplace_back(l);
  }
  EXPECT_EQ(popped, expected);
}

}  // namespace
