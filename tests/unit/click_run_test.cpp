#include "clicker/click_run.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "click_fixture.h"

namespace {

using Click = headless::HeadlessClicker::Click;
using ClickRun = ClickRunFixture;

TEST_F(ClickRun, RepeatModeMakesTheCountedClicksAndCountsTheFieldDown) {
  struct Case {
    const char* count;
    std::size_t clicks;
    const char* left_showing;
  };
  const Case cases[] = {{"3", 3, "1"}, {"2", 2, "1"},   {"", 1, ""},  {"1", 1, "1"},
                        {"0", 1, "0"}, {"-5", 1, "-5"}, {"x", 1, "x"}};
  std::size_t before = 0;
  for (const Case& c : cases) {
    // The first wait is held, so that the run is surely going while the buttons are looked at.
    hp.clock.set_auto_advance(false);
    repeat(c.count);
    press_start();
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; })) << c.count;
    EXPECT_TRUE(running_buttons());
    hp.clock.set_auto_advance(true);
    hp.clock.advance(0.1);
    ASSERT_TRUE(until_idle()) << c.count;
    EXPECT_EQ(hp.clicker.click_count() - before, c.clicks) << c.count;
    EXPECT_EQ(gui->repeat_times->get(), c.left_showing);
    EXPECT_TRUE(idle_buttons()) << c.count;
    before = hp.clicker.click_count();
  }
  // Each run ends one interval after its last click: 0.1 s, as the empty fields show.
  for (double wait : hp.clock.waits()) EXPECT_NEAR(wait, 0.1, 1e-9);
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

TEST_F(ClickRun, TheFieldReadsEachRemainingCountInTurn) {
  hp.clock.set_auto_advance(false);
  repeat("3");
  press_start();
  for (const char* expected : {"2", "1"}) {
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
    hp.clock.advance(0.1);
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return gui->repeat_times->get() == expected; }));
  }
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  hp.clock.advance(0.1);
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.click_count(), 3u);
  EXPECT_EQ(gui->repeat_times->get(), "1");
}

TEST_F(ClickRun, ButtonAndClickTypeTextsChooseTheClick) {
  struct Case {
    const char* button;
    const char* type;
    Click expected;
  };
  const Case cases[] = {
      {"Left", "Single", {"left", false, {400, 300}}},
      {"Right", "Double", {"right", true, {400, 300}}},
      {"Middle", "SINGLE", {"middle", false, {400, 300}}},
      {"LEFT", "single ", {"left", true, {400, 300}}},  // only "single" exactly is single
      {"left", "Triple", {"left", true, {400, 300}}},
  };
  repeat("1");
  for (const Case& c : cases) {
    gui->mouse_button->set(c.button);
    gui->click_type->set(c.type);
    press_start();
    ASSERT_TRUE(until_idle());
    EXPECT_EQ(hp.clicker.clicks().back(), c.expected) << c.button << '/' << c.type;
  }
}

constexpr platform::ScreenRect TWO_MONITORS{-1280, 0, 1280 + 1920, 1080};
constexpr platform::ScreenRect ONE_MONITOR{0, 0, 1920, 1080};
constexpr const char* CORNER_TEXT =
    "Error: Click operation failed: fail-safe: the pointer is in a corner of the screen (move it "
    "away from the corner to click again)";

TEST_F(ClickRun, PickLocationClicksLandAtXYAndTheFailSafeJudgesBothPoints) {
  struct Case {
    platform::ScreenRect screen;
    platform::ScreenPoint pointer;  // where the user's pointer rests before the run
    const char* x;
    const char* y;
    std::optional<platform::ScreenPoint> at;  // none: refused with `refusal`
    const char* refusal = "";
  };
  const Case cases[] = {
      {TWO_MONITORS, {400, 300}, "-100", "250", platform::ScreenPoint{-100, 250}},
      {TWO_MONITORS, {400, 300}, "", "", platform::ScreenPoint{0, 0}},
      {TWO_MONITORS, {400, 300}, " 12 ", "+7", platform::ScreenPoint{12, 7}},
      {ONE_MONITOR, {400, 300}, "1919", "500", platform::ScreenPoint{1919, 500}},
      {ONE_MONITOR,
       {400, 300},
       "",
       "",
       std::nullopt,
       "Error: Click operation failed: the position (0, 0) is in a corner of the screen, where "
       "the fail-safe stops clicking"},
      {ONE_MONITOR,
       {400, 300},
       "99999",
       "-99999",
       std::nullopt,
       "Error: Click operation failed: the position (99999, -99999) is off the screen, and a "
       "click there would land in its corner, where the fail-safe stops clicking"},
      {TWO_MONITORS,
       {400, 300},
       "-1282",
       "1079",
       std::nullopt,
       "Error: Click operation failed: the position (-1282, 1079) is off the screen, and a "
       "click there would land in its corner, where the fail-safe stops clicking"},
      {TWO_MONITORS,
       {400, 300},
       "-1279",
       "1078",
       std::nullopt,
       "Error: Click operation failed: the position (-1279, 1078) is in a corner of the "
       "screen, where the fail-safe stops clicking"},
      {ONE_MONITOR, {1919, 1079}, "100", "500", std::nullopt, CORNER_TEXT},
  };
  hp.clicker.set_fail_safe(true);
  repeat("3");
  gui->cursor_mode->set("pick");
  for (const Case& c : cases) {
    hp.clicker.screen = c.screen;
    hp.clicker.set_pointer(c.pointer);
    type(*gui->x_pos, c.x);
    type(*gui->y_pos, c.y);
    const std::size_t clicks = hp.clicker.click_count();
    const std::size_t boxes = hp.toolkit.boxes().size();
    press_start();
    ASSERT_TRUE(until_idle()) << c.x << ',' << c.y;
    const std::vector<Click> all = hp.clicker.clicks();
    const std::vector<Click> made(all.begin() + static_cast<std::ptrdiff_t>(clicks), all.end());
    if (c.at) {
      ASSERT_EQ(made.size(), 3u) << c.x << ',' << c.y;
      for (const Click& click : made) EXPECT_EQ(click.at, *c.at) << c.x << ',' << c.y;
      EXPECT_EQ(hp.toolkit.boxes().size(), boxes);
    } else {
      EXPECT_TRUE(made.empty()) << c.x << ',' << c.y;
      ASSERT_EQ(hp.toolkit.boxes().size(), boxes + 1);
      EXPECT_EQ(box_texts().back(), c.refusal);
    }
    EXPECT_TRUE(idle_buttons());
    type(*gui->repeat_times, "3");
  }
  gui->cursor_mode->set("current");
  hp.clicker.set_pointer({5, 6});
  press_start();
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.clicks().back().at, (platform::ScreenPoint{5, 6}));
}

// The user's stop gesture works in a pick-location run too: the next click would move the
// pointer back out of the corner, so the pointer is judged before the move.
TEST_F(ClickRun, ThrowingThePointerIntoACornerStopsAPickLocationRun) {
  hp.clock.set_auto_advance(false);
  hp.clicker.set_fail_safe(true);
  gui->cursor_mode->set("pick");
  type(*gui->x_pos, "100");
  type(*gui->y_pos, "500");
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  hp.clicker.set_pointer({-1280, 1079});
  hp.clock.advance(0.1);
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.click_count(), 1u);
  EXPECT_EQ(box_texts(), std::vector<std::string>{CORNER_TEXT});
  EXPECT_TRUE(idle_buttons());
}

TEST_F(ClickRun, AFailedClickShowsItsErrorAndEndsTheRun) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
    const char* text;
  };
  const Case cases[] = {
      {"unknown button", [&] { gui->mouse_button->set("Fourth"); },
       "Error: Click operation failed: unknown mouse button \"fourth\" (use left, right or "
       "middle)"},
      {"fail-safe corner",
       [&] {
         hp.clicker.set_fail_safe(true);
         hp.clicker.set_pointer({-1280, 0});
       },
       "Error: Click operation failed: fail-safe: the pointer is in a corner of the screen "
       "(move it away from the corner to click again)"},
      {"bad X",
       [&] {
         gui->cursor_mode->set("pick");
         type(*gui->x_pos, "1.5");
       },
       "Error: Click operation failed: the X position \"1.5\" is not a whole number"},
      {"refused input", [&] { hp.clicker.fail_with("SendInput sent 0 of 2 events"); },
       "Error: Click operation failed: SendInput sent 0 of 2 events"},
      // A pasted page is quoted by its first 40 characters only.
      {"long X",
       [&] {
         gui->cursor_mode->set("pick");
         type(*gui->x_pos, std::string(10000, '7') + "x");
       },
       "Error: Click operation failed: the X position "
       "\"7777777777777777777777777777777777777777…\" "
       "is not a whole number"},
      {"long button", [&] { gui->mouse_button->set("é" + std::string(10000, 'b')); },
       "Error: Click operation failed: unknown mouse button "
       "\"ébbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb…\" "
       "(use left, right or middle)"},
  };
  for (const Case& c : cases) {
    gui = nullptr;
    hp.clicker.set_fail_safe(false);
    hp.clicker.set_pointer({400, 300});
    hp.clicker.fail_with(std::nullopt);
    const std::size_t boxes_before = hp.toolkit.boxes().size();
    gui = std::make_unique<AutoClickerGUI>(hp.platform);
    c.arrange();
    // While the box is up the run still counts as going.
    bool running_while_shown = false;
    hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) {
      running_while_shown = gui->clicking && running_buttons();
    };
    press_start();
    ASSERT_TRUE(until_idle()) << c.why;
    ASSERT_EQ(hp.toolkit.boxes().size(), boxes_before + 1) << c.why;
    EXPECT_EQ(box_texts().back(), c.text);
    EXPECT_TRUE(running_while_shown) << c.why;
    EXPECT_TRUE(idle_buttons()) << c.why;
    EXPECT_EQ(hp.clicker.click_count(), 0u) << c.why;
    EXPECT_TRUE(hp.clock.waits().empty()) << c.why << ": no wait after a failed click";
    hp.toolkit.on_message_box = nullptr;
  }
}

TEST_F(ClickRun, TheRateCeilingStopsARunWithItsWarning) {
  bool running_while_shown = false;
  hp.toolkit.on_message_box = [&](const headless::MessageBoxRecord&) {
    running_while_shown = gui->clicking && running_buttons();
  };
  press_start();  // every 0.1 s until stopped: the 600th click comes at 59.9 s
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.click_count(), 600u);
  EXPECT_EQ(box_texts(),
            std::vector<std::string>{"Warning: Maximum click rate exceeded. Stopping for safety."});
  EXPECT_TRUE(running_while_shown);
  EXPECT_TRUE(idle_buttons());
  EXPECT_EQ(hp.clock.waits().size(), 599u) << "no wait after the warning";
}

TEST_F(ClickRun, CountingWindowsAreFixedNotSliding) {
  // One click, a 29 s pause, then clicks every 0.1 s. The first window ends with a burst and
  // the second starts afresh, so 600 clicks fall within 60 s long before the warning.
  hp.clock.set_auto_advance(false);
  type(*gui->secs_entry, "29");
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  type(*gui->secs_entry, "");
  hp.clock.set_auto_advance(true);
  hp.clock.advance(29.1);
  ASSERT_TRUE(until_idle());
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_NEAR(hp.clock.waits().front(), 29.1, 1e-9);

  std::vector<double> times{0};
  for (double wait : hp.clock.waits()) times.push_back(times.back() + wait);
  std::size_t first_full_minute = 0;  // the first click with 600 clicks in the 60 s up to it
  for (std::size_t i = 0; i < times.size() && !first_full_minute; ++i) {
    const auto in_minute =
        std::count_if(times.begin(), times.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      [&](double t) { return t > times[i] - 60; });
    if (in_minute >= 600) first_full_minute = i;
  }
  ASSERT_GT(first_full_minute, 0u);
  EXPECT_NEAR(times[first_full_minute], 89.0, 0.2);
  EXPECT_NEAR(times.back(), 120.0, 0.2) << "the 600th click counted in the second window";
}

TEST_F(ClickRun, TheIntervalIsReadBeforeEachWait) {
  hp.clock.set_auto_advance(false);
  type(*gui->secs_entry, "2");
  type(*gui->millisecs_entry, "500");
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  type(*gui->secs_entry, "1.5");  // not a whole number: the shortest interval
  hp.clock.advance(2.5);
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waits().size() == 2; }));
  const std::vector<double> waits = hp.clock.waits();
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_NEAR(waits[0], 2.5, 1e-9);
  EXPECT_NEAR(waits[1], 0.1, 1e-9);
  press_stop();
  EXPECT_TRUE(idle_buttons());
}

TEST_F(ClickRun, StopDuringAWaitMakesNoFurtherClickButCountsOnce) {
  struct Case {
    const char* count;
    const char* left_showing;
  };
  for (const Case& c : {Case{"5", "4"}, Case{"2", "1"}, Case{"", ""}, Case{"1", "1"}}) {
    hp.clock.set_auto_advance(false);
    repeat(c.count);
    const std::size_t before = hp.clicker.click_count();
    press_start();
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
    press_stop();  // the worker ends on its own, its count step still to come
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return gui->click_thread.get()->finished(); }));
    EXPECT_EQ(hp.clicker.click_count() - before, 1u) << c.count;
    // The count step's new text reaches the field through the interface thread's queue.
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.toolkit.queued_invokes() == 0; }));
    EXPECT_EQ(gui->repeat_times->get(), c.left_showing) << c.count;
    EXPECT_FALSE(gui->clicking);
    EXPECT_TRUE(idle_buttons());
  }
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

TEST_F(ClickRun, SwitchingToRepeatDuringAWaitEndsTheRunWhenItRunsOut) {
  hp.clock.set_auto_advance(false);
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  gui->repeat_mode->set("repeat");  // the count field is empty: one click
  hp.clock.advance(0.1);
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.click_count(), 1u);
  EXPECT_TRUE(idle_buttons());
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

TEST_F(ClickRun, AnEndlessIntervalWaitsUntilStopped) {
  hp.clock.set_auto_advance(false);
  type(*gui->hours_entry, "99999999999999999999");
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  EXPECT_DOUBLE_EQ(hp.clock.waits().at(0), 99999999999999999999.0 * 3600);
  hp.clock.advance(1e9);
  press_stop();
  EXPECT_EQ(hp.clicker.click_count(), 1u);
}

// A clock that can't make the stop signal a run needs, as when the system has no event left.
struct RefusingClock : platform::Clock {
  double now() override { return 0; }
  std::unique_ptr<platform::StopSignal> make_stop_signal() override {
    throw std::runtime_error("no stop signal");
  }
  bool wait(double, platform::StopSignal&) override { return true; }
};

TEST_F(ClickRun, AStartThatFailsLeavesTheProgramIdleAndShowsTheError) {
  auto clock = std::exchange(hp.platform.clock, std::make_unique<RefusingClock>());
  press_start();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Error: no stop signal"});
  EXPECT_FALSE(gui->clicking);
  EXPECT_EQ(gui->click_thread.get(), nullptr) << "a run was published without a worker";
  EXPECT_TRUE(idle_buttons());
  gui->stop_clicking();  // the hotkey's stop, with no worker to end
  EXPECT_TRUE(idle_buttons());

  hp.platform.clock = std::move(clock);
  repeat("1");
  press_start();
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.click_count(), 1u);
}

TEST_F(ClickRun, StartWhileRunningAndStopWhileIdleChangeNothing) {
  gui->stop_clicking();
  EXPECT_TRUE(idle_buttons());
  EXPECT_EQ(gui->click_thread.get(), nullptr);

  hp.clock.set_auto_advance(false);
  press_start();
  const auto run = gui->click_thread.get();
  gui->start_clicking();  // the hotkey's path: the button is disabled
  EXPECT_EQ(gui->click_thread.get(), run);
  gui->toggle_clicking();
  EXPECT_FALSE(gui->clicking);
  EXPECT_TRUE(idle_buttons());
  EXPECT_EQ(gui->click_thread.get(), run) << "the finished worker's handle stays";
  EXPECT_TRUE(hp.toolkit.pump_until([&] { return run->finished(); }));
}

}  // namespace
