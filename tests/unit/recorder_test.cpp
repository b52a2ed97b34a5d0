#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "macro/move_thinning.h"

// The recorder through the Record button, fed by the stand-in pointer on the fake clock.
namespace {

using macro::EventKind;
using macro::RecordedEvent;
using platform::ButtonSet;
using platform::MouseButton;

const ButtonSet LEFT{MouseButton::Left};

constexpr const char* RECORDING = "Recording... Press the button again to stop";

TEST(MoveThinning, SpacingCountsFromTheLastRecordedMove) {
  struct Case {
    std::vector<double> reported_ms;
    std::vector<double> kept_ms;
  };
  const Case cases[] = {
      {{0, 5, 10}, {0, 10}},
      {{0, 6, 11}, {0, 11}},  // not 11 - 6
      {{0, 9.9, 10, 19.9, 20}, {0, 10, 20}},
      {{0, 0, 0}, {0}},
      {{0, 30, 35, 41}, {0, 30, 41}},
  };
  for (const Case& c : cases) {
    // Clock readings far from zero, as the clocks give, where 10 ms is not exact in binary.
    std::optional<double> last;
    std::vector<double> kept;
    for (double ms : c.reported_ms) {
      const double now = 1000.0 + ms / 1000.0;
      if (macro::move_is_kept(last, now)) {
        kept.push_back(ms);
        last = now;
      }
    }
    EXPECT_EQ(kept, c.kept_ms) << "first reported at " << c.reported_ms.front();
  }
}

class RecorderTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    open_window();
  }
  void open_window() { ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button)); }
  void press_record() { ASSERT_TRUE(hp.toolkit.click(*app->record_btn)); }
  // The stand-in pointer; each call is handled before it returns.
  void move(int x, int y) {
    hp.pointer_listeners.move(x, y);
    hp.pointer_listeners.settle();
  }
  void click(int x, int y, bool pressed, MouseButton button = MouseButton::Left) {
    hp.pointer_listeners.click(x, y, button, pressed);
    hp.pointer_listeners.settle();
  }
  void later_ms(double ms) { hp.clock.advance(ms / 1000.0); }
  std::vector<RecordedEvent> events() const { return app->events.snapshot(); }
  double t(double ms) const { return start + ms / 1000.0; }

  double start = hp.clock.now();
};

TEST_F(RecorderTest, RecordButtonStartsAndStopsWithItsTexts) {
  EXPECT_EQ(app->record_btn->text(), "Record");
  press_record();
  EXPECT_TRUE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬛");
  EXPECT_EQ(app->status_label->text(), RECORDING);
  EXPECT_TRUE(hp.pointer_listeners.listening());
  move(10, 20);
  press_record();
  EXPECT_FALSE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬤");
  EXPECT_EQ(app->status_label->text(), "Recording stopped");
  EXPECT_FALSE(hp.pointer_listeners.listening());
  move(30, 40);  // nobody listens
  EXPECT_EQ(events(), (std::vector{RecordedEvent::move(10, 20, t(0))}));
}

TEST_F(RecorderTest, PressBetweenMovesLeavesTheThinningAlone) {
  press_record();
  move(1, 1);
  later_ms(5);
  click(2, 2, true);
  move(3, 3);  // 5 ms after the recorded move: dropped
  later_ms(5);
  move(4, 4);
  click(5, 5, false);
  EXPECT_EQ(events(), (std::vector{
                          RecordedEvent::move(1, 1, t(0)),
                          RecordedEvent::click(2, 2, t(5), true),
                          RecordedEvent::move(4, 4, t(10), LEFT),
                          RecordedEvent::click(5, 5, t(10), false),
                      }));
}

// The recording ends where the pointer was left: the last move the thinning dropped is recorded
// at the stop, unless something was recorded after it. One record more at most.
TEST_F(RecorderTest, TheLastDroppedMoveIsRecordedAtTheStop) {
  struct Step {
    double at_ms;
    int x;  // a move to (x, x), or with `press` a press there
    bool press = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<RecordedEvent> expected;  // times in ms from the start
  };
  using E = RecordedEvent;
  const Case cases[] = {
      {"the last move dropped",
       {{0, 1}, {10, 2}, {13, 3}, {18.4, 4}},
       {E::move(1, 1, 0), E::move(2, 2, 10), E::move(4, 4, 18.4)}},
      {"the last move recorded", {{0, 1}, {4, 2}, {10, 3}}, {E::move(1, 1, 0), E::move(3, 3, 10)}},
      {"a press after the dropped move",
       {{0, 1}, {4, 2}, {6, 2, true}},
       {E::move(1, 1, 0), E::click(2, 2, 6, true)}},
      {"dropped during a drag",
       {{0, 1, true}, {1, 2}, {3, 3}},
       {E::click(1, 1, 0, true), E::move(2, 2, 1, LEFT), E::move(3, 3, 3, LEFT)}},
  };
  for (const Case& c : cases) {
    start = hp.clock.now();
    press_record();
    double at = 0;
    for (const Step& s : c.steps) {
      later_ms(s.at_ms - at);
      at = s.at_ms;
      if (s.press) {
        click(s.x, s.x, true);
      } else {
        move(s.x, s.x);
      }
    }
    later_ms(50);
    press_record();
    std::vector<RecordedEvent> recorded = events();
    for (RecordedEvent& e : recorded) e.time = std::round((e.time - start) * 1e4) / 10;
    EXPECT_EQ(recorded, c.expected) << c.name;
  }
}

TEST_F(RecorderTest, ADragWithAnyButtonRecordsThatButtonAndMarksItsMoves) {
  for (const MouseButton button : platform::MOUSE_BUTTONS) {
    start = hp.clock.now();
    press_record();
    click(0, 0, true, button);
    for (int i = 1; i <= 3; ++i) {
      later_ms(10);
      move(i, i);
    }
    click(3, 3, false, button);
    later_ms(10);
    move(9, 9);
    press_record();
    const ButtonSet held{button};
    const std::vector<RecordedEvent> expected = {
        RecordedEvent::click(0, 0, t(0), true, button),   RecordedEvent::move(1, 1, t(10), held),
        RecordedEvent::move(2, 2, t(20), held),           RecordedEvent::move(3, 3, t(30), held),
        RecordedEvent::click(3, 3, t(30), false, button), RecordedEvent::move(9, 9, t(40)),
    };
    EXPECT_EQ(events(), expected) << platform::button_name(button);
  }
}

// Two buttons held at once: the moves carry both while both are down, and the one still down
// once the other is let go, whichever went down first.
TEST_F(RecorderTest, MovesCarryEveryButtonThatIsDown) {
  using enum MouseButton;
  press_record();
  click(0, 0, true, Right);
  later_ms(10);
  move(1, 1);
  click(1, 1, true, Back);
  later_ms(10);
  move(2, 2);
  click(2, 2, false, Right);
  later_ms(10);
  move(3, 3);
  click(3, 3, false, Back);
  later_ms(10);
  move(4, 4);
  std::vector<ButtonSet> carried;
  for (const RecordedEvent& e : events()) {
    if (e.type == EventKind::Move) carried.push_back(e.button_pressed);
  }
  EXPECT_EQ(carried, (std::vector<ButtonSet>{{Right}, {Right, Back}, {Back}, {}}));
}

// Wheel turns come with their axis, delta and place, every one of them, and are governed by
// "Mouse wheel" alone, read at each turn; they leave the move thinning alone.
TEST_F(RecorderTest, WheelTurnsAreRecordedWithTheirDeltaWhileMouseWheelIsOn) {
  using platform::WheelAxis;
  app->record_mouse_click = false;
  press_record();
  move(1, 1);
  later_ms(2);
  hp.pointer_listeners.wheel(1, 1, WheelAxis::Vertical, -120);
  hp.pointer_listeners.wheel(1, 1, WheelAxis::Vertical, -120);
  hp.pointer_listeners.wheel(-5, 7, WheelAxis::Horizontal, 30);
  hp.pointer_listeners.settle();
  move(2, 2);  // 2 ms after the recorded move: dropped
  later_ms(8);
  move(3, 3);
  app->record_mouse_wheel = false;
  hp.pointer_listeners.wheel(3, 3, WheelAxis::Vertical, 120);
  hp.pointer_listeners.settle();
  app->record_mouse_wheel = true;
  hp.pointer_listeners.wheel(3, 3, WheelAxis::Vertical, 240);
  hp.pointer_listeners.settle();
  press_record();
  EXPECT_EQ(events(), (std::vector{
                          RecordedEvent::move(1, 1, t(0)),
                          RecordedEvent::wheel(1, 1, t(2), WheelAxis::Vertical, -120),
                          RecordedEvent::wheel(1, 1, t(2), WheelAxis::Vertical, -120),
                          RecordedEvent::wheel(-5, 7, t(2), WheelAxis::Horizontal, 30),
                          RecordedEvent::move(3, 3, t(10)),
                          RecordedEvent::wheel(3, 3, t(10), WheelAxis::Vertical, 240),
                      }));
}

TEST_F(RecorderTest, RecordingOptionsChooseTheKindsOfRecord) {
  struct Case {
    bool clicks, moves;
    std::vector<EventKind> kinds;
  };
  const Case cases[] = {
      {true, true, {EventKind::Move, EventKind::Click, EventKind::Move, EventKind::Click}},
      {false, true, {EventKind::Move, EventKind::Move}},
      {true, false, {EventKind::Click, EventKind::Click}},
      {false, false, {}},
  };
  for (const Case& c : cases) {
    app->record_mouse_click = c.clicks;
    app->record_mouse_move = c.moves;
    press_record();
    move(1, 1);
    click(1, 1, true);
    later_ms(10);
    move(2, 2);
    click(2, 2, false);
    press_record();
    std::vector<EventKind> kinds;
    for (const RecordedEvent& e : events()) {
      kinds.push_back(e.type);
      // With clicks off no press is seen, so no move is part of a drag.
      if (!c.clicks) {
        EXPECT_TRUE(e.button_pressed.empty());
      }
    }
    EXPECT_EQ(kinds, c.kinds) << "clicks " << c.clicks << ", moves " << c.moves;
  }
}

TEST_F(RecorderTest, UntickingMovesMidwayKeepsWhatIsRecorded) {
  press_record();
  move(1, 1);
  app->record_mouse_move = false;
  later_ms(10);
  move(2, 2);
  click(2, 2, true);
  EXPECT_EQ(events(), (std::vector{RecordedEvent::move(1, 1, t(0)),
                                   RecordedEvent::click(2, 2, t(10), true)}));
}

TEST_F(RecorderTest, EachRecordingStartsEmptyAndRecords) {
  press_record();
  move(1, 1);
  click(1, 1, true);
  press_record();
  ASSERT_EQ(events().size(), 2u);
  press_record();
  EXPECT_TRUE(app->events.empty());
  // The last recording's press and move are forgotten: a move at the same moment is recorded,
  // and not as part of a drag.
  move(5, 5);
  press_record();
  EXPECT_EQ(events(), (std::vector{RecordedEvent::move(5, 5, t(0))}));
  press_record();
  press_record();
  EXPECT_TRUE(app->events.empty());
  EXPECT_EQ(hp.pointer_listeners.started(), 3);
}

TEST_F(RecorderTest, EventQueuedAtTheStopIsNotInTheNextRecording) {
  press_record();
  hp.pointer_listeners.hold(true);
  hp.pointer_listeners.move(1, 1);
  hp.pointer_listeners.click(1, 1, MouseButton::Left, true);
  press_record();
  press_record();
  hp.pointer_listeners.hold(false);
  hp.pointer_listeners.settle();
  EXPECT_TRUE(app->events.empty());
  EXPECT_TRUE(app->button_pressed.load().empty());
  move(2, 2);
  EXPECT_EQ(events().size(), 1u);
}

// The listener fell behind and dropped events: a button the recording holds that the system has
// up was released among them. Its release is recorded where the pointer was last known (the last
// move the thinning dropped, recorded first), so the moves after it carry no button; a button
// still down stays held, and a press among the lost ones is not made up.
TEST_F(RecorderTest, ALostReleaseIsRecordedWhereThePointerWasLastKnown) {
  using enum MouseButton;
  using E = RecordedEvent;
  struct Case {
    const char* name;
    ButtonSet pressed;                          // at (1, 1), before the loss
    ButtonSet held;                             // as the system has them after it
    std::vector<RecordedEvent> after_the_drag;  // times in ms from the start
    ButtonSet carried;                          // by the move to (9, 9) after the loss
  };
  const Case cases[] = {
      {"the release lost", LEFT, {}, {E::move(3, 3, 15, LEFT), E::click(3, 3, 30, false)}, {}},
      {"still held", LEFT, LEFT, {}, LEFT},
      {"one of two released",
       {Left, Right},
       {Right},
       {E::move(3, 3, 15, {Left, Right}), E::click(3, 3, 30, false, Left)},
       {Right}},
      {"a press lost", {}, {Middle}, {}, {}},
  };
  for (const Case& c : cases) {
    start = hp.clock.now();
    press_record();
    move(1, 1);
    for (const MouseButton button : platform::MOUSE_BUTTONS) {
      if (c.pressed.has(button)) click(1, 1, true, button);
    }
    later_ms(10);
    move(2, 2);
    later_ms(5);
    move(3, 3);  // dropped by the thinning
    later_ms(15);
    hp.pointer_listeners.lose(7, c.held);
    hp.pointer_listeners.settle();
    later_ms(10);
    move(9, 9);
    press_record();

    std::vector<RecordedEvent> recorded = events();
    for (RecordedEvent& e : recorded) e.time = std::round((e.time - start) * 1e4) / 10;
    // What came after the last move recorded before the loss, and before the one after it.
    const auto drag = std::find(recorded.begin(), recorded.end(), E::move(2, 2, 10, c.pressed));
    ASSERT_NE(drag, recorded.end()) << c.name;
    EXPECT_EQ(std::vector(drag + 1, recorded.end() - 1), c.after_the_drag) << c.name;
    EXPECT_EQ(recorded.back(), E::move(9, 9, 40, c.carried)) << c.name;
    EXPECT_EQ(app->status_label->text(), "Recording stopped (7 events lost)") << c.name;
  }
}

// The status counts every loss of the recording, and nothing of the one before.
TEST_F(RecorderTest, TheStatusAtTheStopSaysHowManyEventsWereLost) {
  struct Case {
    std::vector<std::uint64_t> losses;
    const char* status;
  };
  const Case cases[] = {
      {{}, "Recording stopped"},
      {{1}, "Recording stopped (1 event lost)"},
      {{4095, 2}, "Recording stopped (4097 events lost)"},
  };
  for (const Case& c : cases) {
    press_record();
    move(1, 1);
    for (const std::uint64_t lost : c.losses) {
      hp.pointer_listeners.lose(lost, {});
      hp.pointer_listeners.settle();
    }
    press_record();
    EXPECT_EQ(app->status_label->text(), c.status);
  }
}

TEST_F(RecorderTest, MinimizedWhileRecordingWhenSoSetAtEachEnd) {
  struct Case {
    bool at_start, at_stop;
    ui::WindowState while_recording, after;
  };
  using enum ui::WindowState;
  const Case cases[] = {
      {true, true, Minimized, Normal},
      {false, false, Normal, Normal},
      {true, false, Minimized, Minimized},  // switched off midway: left minimised
      {false, true, Normal, Normal},        // switched on midway: restored, never minimised
  };
  for (const Case& c : cases) {
    app->root->deiconify();
    app->minimize_when_recording = c.at_start;
    press_record();
    EXPECT_EQ(app->root->state(), c.while_recording);
    app->minimize_when_recording = c.at_stop;
    press_record();
    EXPECT_EQ(app->root->state(), c.after) << c.at_start << " then " << c.at_stop;
  }
}

TEST_F(RecorderTest, ReopenedWindowEndsTheRecordingStillGoing) {
  press_record();
  move(1, 1);
  const auto first = app->record_playback_window;
  const auto old_button = app->record_btn;
  first->request_close();
  later_ms(10);
  move(2, 2);  // recording goes on with no window
  open_window();
  EXPECT_EQ(app->record_btn->text(), "Record");
  EXPECT_EQ(app->status_label->text(), "Click the Record button to start recording");
  press_record();
  EXPECT_FALSE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬤");
  EXPECT_EQ(app->status_label->text(), "Recording stopped");
  EXPECT_FALSE(old_button->alive());
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(RecorderTest, StoppingWithTheWindowClosedTouchesNothing) {
  press_record();
  app->record_playback_window->request_close();
  app->stop_recording();
  EXPECT_FALSE(app->recording);
  EXPECT_FALSE(hp.pointer_listeners.listening());
  app->start_recording();
  EXPECT_TRUE(hp.pointer_listeners.listening());
}

TEST_F(RecorderTest, RefusedCaptureSaysWhyAndRecordStillEndsIt) {
  hp.pointer_listeners.refuse("access denied");
  app->minimize_when_recording = true;
  press_record();
  EXPECT_TRUE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬛");
  EXPECT_EQ(app->status_label->text(),
            std::string(RECORDING) + " (pointer capture failed: access denied)");
  EXPECT_EQ(app->root->state(), ui::WindowState::Minimized);
  press_record();
  EXPECT_FALSE(app->recording);
  EXPECT_EQ(app->record_btn->text(), "⬤");
  EXPECT_EQ(app->status_label->text(), "Recording stopped");
  EXPECT_EQ(app->root->state(), ui::WindowState::Normal);
}

TEST_F(RecorderTest, ProgramEndStopsTheRecordingGoing) {
  press_record();
  move(1, 1);
  app.reset();
  EXPECT_FALSE(hp.pointer_listeners.listening());
  hp.pointer_listeners.move(2, 2);  // reaches nothing that is gone
  hp.pointer_listeners.settle();
}

}  // namespace

// The click on the Record button that stops a recording is not part of it, whether the listener
// delivered its press and release before the button's command ran, only its press, or neither
// yet. A recording stopped otherwise keeps its last click, even on the button.
TEST_F(RecorderTest, TheClickOnRecordThatStopsIsNotRecorded) {
  using E = RecordedEvent;
  enum class Delivered { Both, Press, Neither };
  struct Case {
    const char* name;
    Delivered delivered;
    bool by_button;
  };
  const std::vector<Case> cases = {
      {"press and release delivered", Delivered::Both, true},
      {"release still queued", Delivered::Press, true},
      {"both still queued", Delivered::Neither, true},
      {"stopped otherwise", Delivered::Both, false},
  };
  hp.pointer.set_position({506, 302});  // on the Record button as the click ends
  for (const Case& c : cases) {
    press_record();
    start = hp.clock.now();
    move(50, 60);
    click(50, 60, true);
    click(50, 60, false);
    later_ms(20);
    move(500, 300);
    hp.pointer_listeners.hold(c.delivered == Delivered::Neither);
    hp.pointer_listeners.click(505, 302, MouseButton::Left, true);
    if (c.delivered != Delivered::Neither) hp.pointer_listeners.settle();
    hp.pointer_listeners.hold(c.delivered != Delivered::Both);
    hp.pointer_listeners.click(506, 302, MouseButton::Left, false);
    if (c.delivered == Delivered::Both) hp.pointer_listeners.settle();
    if (c.by_button) {
      press_record();
    } else {
      app->stop_recording();
    }
    hp.pointer_listeners.hold(false);
    hp.pointer_listeners.settle();
    std::vector<E> expected = {E::move(50, 60, t(0)), E::click(50, 60, t(0), true),
                               E::click(50, 60, t(0), false), E::move(500, 300, t(20))};
    if (!c.by_button) {
      expected.push_back(E::click(505, 302, t(20), true));
      expected.push_back(E::click(506, 302, t(20), false));
    }
    EXPECT_EQ(events(), expected) << c.name;
  }
}
