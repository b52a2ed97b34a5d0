#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "macro/hand_move.h"
#include "player_fixture.h"

// The hand taking the mouse back during a playback: the decision on each piece of input that
// is not the program's own, then the playback it stops.
namespace {

using Action = PlayerTest::Action;
using Event = PlayerTest::Event;
using macro::ForeignInput;
using Kind = macro::ForeignInput::Kind;
using platform::MouseButton;

TEST(HandMove, ToleranceScalesWithTheDpi) {
  struct Case {
    int dpi;
    int tolerance;
  };
  for (const Case c :
       {Case{96, 6}, Case{120, 8}, Case{144, 9}, Case{192, 12}, Case{288, 18}, Case{0, 1}}) {
    EXPECT_EQ(macro::hand_tolerance(c.dpi), c.tolerance) << c.dpi << " DPI";
  }
}

// The playback began with the pointer at (500, 500), put it at (100, 100) at 0 s and at
// (400, 300) at 1 s. Tolerance 6 pixels.
TEST(HandMove, OnlyTheHandsInputStopsNotTheDisplaysEchoOfOurOwnMoves) {
  macro::PointerTrail trail(platform::ScreenPoint{500, 500});
  trail.place({100, 100}, 0.0);
  trail.place({400, 300}, 1.0);
  struct Case {
    const char* what;
    ForeignInput input;
    double now;
    bool hand;
  };
  const std::vector<Case> cases = {
      {"a twitch by the last place", {Kind::Move, {403, 304}}, 1.01, false},
      {"just beyond the tolerance", {Kind::Move, {407, 300}}, 1.01, true},
      {"far off", {Kind::Move, {900, 50}}, 1.01, true},
      {"our own move, far off", {Kind::Move, {900, 50}, true}, 1.01, false},
      {"an echo of the place left just now", {Kind::Move, {101, 99}}, 1.1, false},
      {"that place once an echo can't come", {Kind::Move, {101, 99}}, 1.3, true},
      {"the display's own pointer, where it was at the start",
       {Kind::Move, {502, 497}},
       5.0,
       false},
      {"a press where the pointer is", {Kind::Press, {400, 300}}, 1.01, true},
      {"a wheel turn where the pointer is", {Kind::Wheel, {400, 300}}, 1.01, true},
      {"our own press", {Kind::Press, {400, 300}, true}, 1.01, false},
      {"a release far off", {Kind::Release, {900, 50}}, 1.01, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(macro::moved_by_hand(c.input, trail, 6, c.now), c.hand) << c.what;
  }
  EXPECT_FALSE(macro::moved_by_hand({Kind::Move, {900, 50}}, macro::PointerTrail{}, 6, 0.0))
      << "a move before the playback's first is not judged";
  EXPECT_TRUE(macro::moved_by_hand({Kind::Press, {900, 50}}, macro::PointerTrail{}, 6, 0.0));
}

// A drag held across an hour's wait: press at (100, 100), then the button held while the player
// jumps to (400, 300), then the wait.
class HandStopTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    hp.clock.set_auto_advance(false);
    app->completion_action.set("Turn off computer");
    record({Event::click(100, 100, 0.0, true),
            Event::move(400, 300, 1.0, platform::ButtonSet{MouseButton::Left}),
            Event::click(400, 300, 3600.0, false)});
  }
  // The hand's input reaches the watch, which has judged it once this returns.
  void hand(const std::function<void(headless::HeadlessPointerListeners&)>& input) {
    input(hp.pointer_listeners);
    hp.pointer_listeners.settle();
  }
  bool stopped() const { return app->playback_run->aborted(); }
  void expect_stopped_after(const std::vector<Action>& replayed) {
    ASSERT_TRUE(until_finished());
    EXPECT_EQ(hp.pointer.actions(), replayed);
    EXPECT_EQ(status(), "Playback stopped");
    EXPECT_TRUE(hp.toolkit.boxes().empty()) << "a stopped playback showed its notice";
    EXPECT_TRUE(hp.system.commands().empty()) << "a stopped playback ran its action";
    EXPECT_FALSE(app->playing);
    EXPECT_FALSE(hp.pointer_listeners.listening()) << "still listening after the playback";
  }
};

TEST_F(HandStopTest, AMoveBeyondTheToleranceStopsThePlaybackAndReleasesTheButton) {
  press_playback();
  ASSERT_TRUE(until_wait(1));
  EXPECT_TRUE(hp.pointer_listeners.listening());
  hand([](auto& pointer) { pointer.move(103, 104); });
  EXPECT_FALSE(stopped()) << "a twitch within the tolerance stopped it";

  hp.clock.advance(1.0);  // the player's own jump far away
  ASSERT_TRUE(until_wait(2));
  hand([](auto& pointer) {
    pointer.move(402, 303);
    pointer.move(100, 100);  // the display's echo of the place just left
  });
  EXPECT_FALSE(stopped()) << "the player's own move or its echo was taken for the hand";

  hand([](auto& pointer) { pointer.move(420, 300); });
  expect_stopped_after({{"move", 100, 100},
                        {"press", 0, 0, MouseButton::Left},
                        {"move", 400, 300},
                        {"release", 0, 0, MouseButton::Left}});
}

TEST_F(HandStopTest, APressStopsItWhereverThePointerIsButAReleaseDoesNot) {
  press_playback();
  ASSERT_TRUE(until_wait(1));
  hand([](auto& pointer) { pointer.click(900, 900, MouseButton::Middle, false); });
  EXPECT_FALSE(stopped()) << "a release stopped it";
  hand([](auto& pointer) { pointer.click(100, 100, MouseButton::Right, true); });
  expect_stopped_after({{"move", 100, 100},
                        {"press", 0, 0, MouseButton::Left},
                        {"release", 0, 0, MouseButton::Left}});
}

TEST_F(HandStopTest, AWheelTurnStopsIt) {
  press_playback();
  ASSERT_TRUE(until_wait(1));
  hand([](auto& pointer) { pointer.wheel(100, 100, platform::WheelAxis::Vertical, -120); });
  expect_stopped_after({{"move", 100, 100},
                        {"press", 0, 0, MouseButton::Left},
                        {"release", 0, 0, MouseButton::Left}});
}

TEST_F(HandStopTest, TheToleranceIsTheMonitorsDpiWorth) {
  hp.pointer.set_dpi(192);  // 12 pixels
  press_playback();
  ASSERT_TRUE(until_wait(1));
  hand([](auto& pointer) { pointer.move(110, 100); });
  EXPECT_FALSE(stopped());
  hand([](auto& pointer) { pointer.move(113, 100); });
  EXPECT_TRUE(stopped());
  ASSERT_TRUE(until_finished());
}

TEST_F(HandStopTest, UntickedNothingListensAndTheHandStopsNothing) {
  app->stop_when_moved_by_hand = false;
  hp.clock.set_auto_advance(true);
  press_playback();
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer_listeners.started(), 0);
  EXPECT_EQ(status(), "Playback completed");
}

}  // namespace
