#include "clicker/click_run.h"

#include <algorithm>
#include <functional>
#include <string>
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
    repeat(c.count);
    press_start();
    EXPECT_TRUE(running_buttons());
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

TEST_F(ClickRun, PickLocationMovesThePointerFirst) {
  struct Case {
    const char* x;
    const char* y;
    clicker::ScreenPoint at;
  };
  const Case cases[] = {{"-100", "250", {-100, 250}}, {"", "", {0, 0}}, {" 12 ", "+7", {12, 7}}};
  repeat("1");
  gui->cursor_mode->set("pick");
  for (const Case& c : cases) {
    type(*gui->x_pos, c.x);
    type(*gui->y_pos, c.y);
    press_start();
    ASSERT_TRUE(until_idle());
    EXPECT_EQ(hp.clicker.clicks().back().at, c.at) << c.x << ',' << c.y;
  }
  gui->cursor_mode->set("current");
  hp.clicker.set_pointer({5, 6});
  press_start();
  ASSERT_TRUE(until_idle());
  EXPECT_EQ(hp.clicker.clicks().back().at, (clicker::ScreenPoint{5, 6}));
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
    const auto in_minute = std::count_if(times.begin(), times.begin() + i + 1,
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
    press_stop();  // returns once the worker has ended
    EXPECT_TRUE(gui->click_thread.get()->finished());
    EXPECT_EQ(hp.clicker.click_count() - before, 1u) << c.count;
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
  EXPECT_TRUE(run->finished());
}

}  // namespace
