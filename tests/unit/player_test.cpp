#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "player_fixture.h"

// Playback of a recording through the stand-in pointer and the fake clock: what is replayed,
// when, and what the user sees.
namespace {

using Action = PlayerTest::Action;
using Event = PlayerTest::Event;
using platform::ButtonSet;
using platform::MouseButton;
using platform::WheelAxis;

const ButtonSet LEFT{MouseButton::Left};

TEST_F(PlayerTest, NothingRecordedOnlySaysSo) {
  press_playback();
  EXPECT_EQ(status(), "No recorded actions to play");
  EXPECT_EQ(app->playback_run, nullptr);
  EXPECT_TRUE(hp.pointer.actions().empty());
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

TEST_F(PlayerTest, ADragReplaysWithTheLeftButtonAtTheRecordedPace) {
  hp.clock.set_auto_advance(false);
  record({Event::move(10, 20, 100.0), Event::click(10, 20, 100.25, true),
          Event::move(15, 25, 100.5, LEFT), Event::move(20, 30, 100.75, LEFT),
          Event::click(20, 30, 101.0, false), Event::move(-30, -40, 101.5)});
  press_playback();
  ASSERT_TRUE(until_wait(1));
  EXPECT_EQ(status(), "Playing recorded actions...");
  EXPECT_TRUE(app->playing);
  EXPECT_EQ(hp.pointer.actions(), (std::vector<Action>{{"move", 10, 20}}))
      << "the first event is replayed at once";

  hp.clock.set_auto_advance(true);
  hp.clock.advance(0.25);
  ASSERT_TRUE(until_finished());
  const std::vector<Action> expected = {{"move", 10, 20},  {"move", 10, 20},  {"press", 0, 0},
                                        {"move", 15, 25},  {"move", 20, 30},  {"move", 20, 30},
                                        {"release", 0, 0}, {"move", -30, -40}};
  EXPECT_EQ(hp.pointer.actions(), expected);
  EXPECT_EQ(hp.clock.waits(), (std::vector<double>{0.25, 0.25, 0.25, 0.25, 0.5}));
  EXPECT_EQ(status(), "Playback completed");
  EXPECT_FALSE(app->playing);
  EXPECT_EQ(box_texts(), (std::vector<std::string>{NOTICE}));
  EXPECT_TRUE(root_ops().empty()) << "minimised although not asked to";
}

// The presses and releases that recordings replay as, each with its own button: one press for
// each stretch a button is held, whatever number of moves it spans, every recorded press its
// own, and whatever is still held released at the end.
TEST_F(PlayerTest, EachHeldStretchIsOnePressAndEachRecordedPressIsPressed) {
  using enum MouseButton;
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<std::string> buttons;  // the pointer's presses and releases, in order
  };
  const auto move = [](double t, ButtonSet down) { return Event::move(1, 1, t, down); };
  const auto click = [](double t, bool pressed, MouseButton b = Left) {
    return Event::click(1, 1, t, pressed, b);
  };
  const Case cases[] = {
      {"a drag",
       {click(0, true), move(0.01, {Left}), move(0.02, {Left}), move(0.03, {Left}),
        click(0.04, false)},
       {"press left", "release left"}},
      {"a double click",
       {click(0, true), click(0.08, false), click(0.16, true), click(0.24, false)},
       {"press left", "release left", "press left", "release left"}},
      {"a double click with moves between",
       {click(0, true), move(0.01, {Left}), click(0.08, false), move(0.1, {}), click(0.16, true),
        move(0.17, {Left}), click(0.24, false)},
       {"press left", "release left", "press left", "release left"}},
      {"two drags",
       {click(0, true), move(0.01, {Left}), click(0.02, false), move(0.03, {}), click(0.04, true),
        move(0.05, {Left}), click(0.06, false)},
       {"press left", "release left", "press left", "release left"}},
      {"moves held with no press recorded",
       {move(0, {}), move(0.01, {Left}), move(0.02, {Left})},
       {"press left", "release left"}},
      {"held at the end", {click(0, true), move(0.5, {Left})}, {"press left", "release left"}},
      {"a right drag",
       {click(0, true, Right), move(0.01, {Right}), move(0.02, {Right}), click(0.03, false, Right)},
       {"press right", "release right"}},
      {"a middle click",
       {click(0, true, Middle), click(0.1, false, Middle)},
       {"press middle", "release middle"}},
      {"back, then forward",
       {click(0, true, Back), click(0.1, false, Back), click(0.2, true, Forward),
        click(0.3, false, Forward)},
       {"press back", "release back", "press forward", "release forward"}},
      {"moves held with the side button, no press recorded",
       {move(0, {Forward}), move(0.01, {Forward})},
       {"press forward", "release forward"}},
      {"two held at once, let go in the order pressed",
       {click(0, true), move(0.01, {Left}), click(0.02, true, Right), move(0.03, {Left, Right}),
        click(0.04, false), move(0.05, {Right}), click(0.06, false, Right)},
       {"press left", "press right", "release left", "release right"}},
      {"two held from moves alone",
       {move(0, {Middle, Back}), move(0.01, {Middle, Back})},
       {"press middle", "press back", "release middle", "release back"}},
      {"right held at the end",
       {click(0, true, Right), move(0.5, {Right})},
       {"press right", "release right"}},
      {"two held at the end",
       {click(0, true, Back), click(0.1, true, Middle), move(0.2, {Middle, Back})},
       {"press back", "press middle", "release middle", "release back"}},
  };
  for (const Case& c : cases) {
    build();
    open_window();
    for (const Event& e : c.events) app->events.append(e);
    const std::size_t before = hp.pointer.actions().size();
    press_playback();
    ASSERT_TRUE(until_finished()) << c.name;
    std::vector<std::string> buttons;
    const std::vector<Action> actions = hp.pointer.actions();
    for (std::size_t i = before; i < actions.size(); ++i) {
      if (actions[i].what == "press" || actions[i].what == "release") {
        buttons.push_back(actions[i].what + " " + std::string(button_name(actions[i].button)));
      }
    }
    EXPECT_EQ(buttons, c.buttons) << c.name;
  }
}

// Wheel turns at their recorded place and due time, with their own delta at every speed.
TEST_F(PlayerTest, WheelTurnsReplayWithTheirDeltaAtTheirPlaceAndTime) {
  const Action down{.what = "wheel", .axis = WheelAxis::Vertical, .delta = -120};
  const Action right{.what = "wheel", .axis = WheelAxis::Horizontal, .delta = 30};
  for (const double speed : {1.0, 4.0, 0.5}) {
    build();
    open_window();
    app->playback_speed = speed;
    record({Event::move(5, 5, 20.0), Event::wheel(5, 6, 20.5, WheelAxis::Vertical, -120),
            Event::wheel(-7, 8, 21.0, WheelAxis::Horizontal, 30)});
    const auto before = hp.clock.waits().size();
    press_playback();
    ASSERT_TRUE(until_finished());
    const std::vector<double> all = hp.clock.waits();
    EXPECT_EQ(std::vector<double>(all.begin() + static_cast<long>(before), all.end()),
              (std::vector<double>{0.5 / speed, 0.5 / speed}))
        << "speed " << speed;
    const std::vector<Action> actions = hp.pointer.actions();
    EXPECT_EQ(std::vector<Action>(actions.end() - 4, actions.end()),
              (std::vector<Action>{{"move", 5, 6}, down, {"move", -7, 8}, right}))
        << "speed " << speed;
  }
}

TEST_F(PlayerTest, TheSpeedScalesTheSpacing) {
  struct Case {
    double speed;
    std::vector<double> waits;
  };
  for (const Case& c : {Case{1.0, {0.5, 1.0}}, Case{2.0, {0.25, 0.5}}, Case{0.5, {1.0, 2.0}}}) {
    build();
    open_window();
    app->playback_speed = c.speed;
    record({Event::move(1, 1, 40.0), Event::move(2, 2, 40.5), Event::move(3, 3, 41.5)});
    const auto before = hp.clock.waits().size();
    press_playback();
    ASSERT_TRUE(until_finished());
    const std::vector<double> all = hp.clock.waits();
    const std::vector<double> waits(all.begin() + static_cast<long>(before), all.end());
    EXPECT_EQ(waits, c.waits) << "speed " << c.speed;
  }
}

// Events one second apart. A rise to 2x halfway through the second wait re-times it at once:
// the half second of the gap left takes a quarter, and nothing is sent in a burst. A fall to
// 0.5x at the next event's start stretches the whole next gap to two seconds.
TEST_F(PlayerTest, ASpeedChangeRetimesTheWaitUnderWayAndTheRestFromThatMoment) {
  hp.clock.set_auto_advance(false);
  for (int i = 0; i < 8; ++i) app->events.append(Event::move(i, 0, 10.0 + i));
  press_playback();
  ASSERT_TRUE(until_wait(1));
  hp.clock.advance(1.0);  // event 1 at 1 s
  ASSERT_TRUE(until_wait(2));
  hp.clock.advance(0.5);
  macro::set_playback_speed(*app, 2.0);
  ASSERT_TRUE(until_wait(3));
  EXPECT_EQ(hp.pointer.actions().size(), 2u);
  hp.clock.advance(0.25);  // event 2 at 1.75 s
  ASSERT_TRUE(until_wait(4));
  EXPECT_EQ(hp.pointer.actions().size(), 3u);
  macro::set_playback_speed(*app, 0.5);
  ASSERT_TRUE(until_wait(5));
  macro::set_playback_speed(*app, 0.5);  // the same speed again: the wait goes on undisturbed
  EXPECT_EQ(hp.clock.waits(), (std::vector<double>{1.0, 1.0, 0.25, 0.5, 2.0}));
  hp.clock.advance(2.0);  // event 3 at 3.75 s, event 4 due at 5.75 s
  ASSERT_TRUE(until_wait(6));
  EXPECT_EQ(hp.pointer.actions().size(), 4u);
  EXPECT_EQ(hp.clock.waits().back(), 2.0);
  hp.clock.set_auto_advance(true);
  hp.clock.advance(2.0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer.actions().size(), 8u);
}

TEST_F(PlayerTest, MinimisedWhilePlayingAndRestoredBeforeTheCompletionStep) {
  app->minimize_when_playing = true;
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 0.1)});
  std::vector<ui::WindowOp> at_notice;
  hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) { at_notice = root_ops(); };
  press_playback();
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(at_notice, (std::vector<ui::WindowOp>{ui::WindowOp::Iconify, ui::WindowOp::Deiconify}));
  EXPECT_EQ(app->root->state(), ui::WindowState::Normal);
}

// The pointer fails in the middle of a drag: the button is let go, the error is shown while the
// window is still minimised and the flag still set, and only then do both change back. The
// status keeps its text, and neither the notice nor the completion action follows.
TEST_F(PlayerTest, AFailureReleasesTheButtonReportsAndRunsNoEndSteps) {
  app->minimize_when_playing = true;
  app->completion_action.set("Log off computer");
  record({Event::click(1, 1, 0.0, true), Event::move(2, 2, 0.1, LEFT), Event::move(3, 3, 0.2, LEFT),
          Event::click(3, 3, 0.3, false)});
  hp.pointer.fail_at(3);  // the move to (3, 3)
  bool playing_at_box = false;
  ui::WindowState state_at_box = ui::WindowState::Normal;
  hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) {
    playing_at_box = app->playing;
    state_at_box = app->root->state();
  };
  press_playback();
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(box_texts(),
            (std::vector<std::string>{"Error: Playback failed: the pointer is stuck"}));
  EXPECT_TRUE(playing_at_box);
  EXPECT_EQ(state_at_box, ui::WindowState::Minimized);
  EXPECT_FALSE(app->playing);
  EXPECT_EQ(app->root->state(), ui::WindowState::Normal);
  EXPECT_EQ(hp.pointer.actions().back(), (Action{"release", 0, 0}));
  EXPECT_EQ(status(), "Playing recorded actions...");
  EXPECT_TRUE(hp.system.commands().empty());
}

TEST_F(PlayerTest, StopPlaybackLetsTheWaitUnderWayEndThenCompletes) {
  hp.clock.set_auto_advance(false);
  app->completion_action.set("Lock computer");
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 1.0), Event::move(3, 3, 2.0)});
  press_playback();
  ASSERT_TRUE(until_wait(1));
  app->stop_playback();
  hp.clock.advance(1.0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer.actions(), (std::vector<Action>{{"move", 1, 1}, {"move", 2, 2}}));
  EXPECT_EQ(status(), "Playback completed");
  EXPECT_EQ(box_texts(), (std::vector<std::string>{NOTICE}));
  EXPECT_EQ(hp.system.locks(), 1);
}

TEST_F(PlayerTest, PlaybackPressedWhileOneRunsStartsNoSecondPlayer) {
  hp.clock.set_auto_advance(false);
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 1.0)});
  press_playback();
  ASSERT_TRUE(until_wait(1));
  const auto first = app->playback_run;
  press_playback();
  EXPECT_EQ(status(), "Playback already running");
  EXPECT_EQ(app->playback_run, first);
  hp.clock.set_auto_advance(true);
  hp.clock.advance(1.0);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(hp.pointer.actions().size(), 2u);
  EXPECT_EQ(status(), "Playback completed");

  press_playback();  // once it has ended, Playback plays again
  ASSERT_TRUE(until_finished());
  EXPECT_NE(app->playback_run, first);
  EXPECT_EQ(hp.pointer.actions().size(), 4u);
}

// Closed during the playback: it still completes and runs its completion action; a window
// opened meanwhile keeps its first text until the playback ends.
TEST_F(PlayerTest, AWindowClosedDuringThePlaybackLeavesItToComplete) {
  hp.clock.set_auto_advance(false);
  app->completion_action.set("Standby");
  record({Event::move(1, 1, 0.0), Event::move(2, 2, 1.0)});
  press_playback();
  ASSERT_TRUE(until_wait(1));
  app->record_playback_window->request_close();
  hp.clock.advance(0.5);
  open_window();
  EXPECT_EQ(status(), "Click the Record button to start recording");
  hp.clock.advance(0.5);
  ASSERT_TRUE(until_finished());
  EXPECT_EQ(status(), "Playback completed");
  EXPECT_EQ(hp.system.commands(),
            (std::vector<std::string>{"rundll32.exe powrprof.dll,SetSuspendState 0,1,0"}));
}

}  // namespace
