#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app_fixture.h"
#include "macro/recorded_time.h"

// "Delay": with it on a recording keeps its waiting; with it off each event is stored 10 ms after
// the one before it.
namespace {

using macro::RecordedEvent;

TEST(RecordedTime, PausesAreLeftOutOnlyWhileNotKept) {
  struct Step {
    double now;
    bool keep_pauses;
    double stored;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"kept", {{100.0, true, 100.0}, {100.5, true, 100.5}, {103.0, true, 103.0}}},
      {"left out", {{100.0, false, 100.0}, {100.5, false, 100.01}, {103.0, false, 100.02}}},
      // Closer than 10 ms still moves on by 10 ms: the order stays, nothing shares a moment.
      {"close events", {{100.0, false, 100.0}, {100.002, false, 100.01}, {100.004, false, 100.02}}},
      // Switched on again: the waiting from then on is kept, after what was left out.
      {"off then on",
       {{100.0, false, 100.0},
        {102.0, false, 100.01},
        {102.5, true, 100.51},
        {104.0, true, 102.01}}},
      {"on then off", {{100.0, true, 100.0}, {101.0, true, 101.0}, {105.0, false, 101.01}}},
  };
  for (const Case& c : cases) {
    macro::RecordingTimeline timeline;
    for (const Step& step : c.steps) {
      EXPECT_NEAR(macro::stored_time(timeline, step.now, step.keep_pauses), step.stored, 1e-9)
          << c.name << " at " << step.now;
    }
  }
}

class RecordDelayTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
  }
  void press_record() { ASSERT_TRUE(hp.toolkit.click(*app->record_btn)); }
  void move(int x, int y) {
    hp.pointer_listeners.move(x, y);
    hp.pointer_listeners.settle();
  }
  void click(int x, int y, bool pressed) {
    hp.pointer_listeners.click(x, y, platform::MouseButton::Left, pressed);
    hp.pointer_listeners.settle();
  }
  void later_ms(double ms) { hp.clock.advance(ms / 1000.0); }
  std::vector<double> times_ms() const {
    std::vector<double> out;
    for (const RecordedEvent& e : app->events.snapshot()) {
      out.push_back(std::round((e.time - start) * 1e5) / 100);  // ms to two decimals
    }
    return out;
  }
  double start = hp.clock.now();
};

TEST_F(RecordDelayTest, OffStoresEachEventTenMillisecondsAfterTheLast) {
  app->record_delay = false;
  press_record();
  move(1, 1);
  later_ms(800);
  click(1, 1, true);
  later_ms(3);  // a quick press and release stays a press and a release, in order
  click(1, 1, false);
  later_ms(2000);
  move(2, 2);
  later_ms(5);
  move(3, 3);  // thinned by the clock as ever
  EXPECT_EQ(times_ms(), (std::vector<double>{0, 10, 20, 30}));

  // A new recording starts its own time line.
  press_record();
  press_record();
  later_ms(50);
  move(4, 4);
  later_ms(50);
  move(5, 5);
  EXPECT_EQ(times_ms(), (std::vector<double>{2858, 2868}));
}

TEST_F(RecordDelayTest, SwitchedOnAgainTheWaitingFromThenOnIsKept) {
  press_record();
  move(1, 1);
  later_ms(100);
  move(2, 2);
  app->record_delay = false;
  later_ms(1000);
  move(3, 3);
  app->record_delay = true;
  later_ms(400);
  move(4, 4);
  EXPECT_EQ(times_ms(), (std::vector<double>{0, 100, 110, 510}));
}

}  // namespace
