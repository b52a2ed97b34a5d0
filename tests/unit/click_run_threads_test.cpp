#include <atomic>
#include <stdexcept>
#include <thread>

#include "click_fixture.h"
#include "clicker/click_run.h"
#include "tests/support/deadline.h"

// Runs started and stopped from two threads (the buttons' and the hotkey's), and the end of the
// program while a run is going.
namespace {

using ClickRunThreads = ClickRunFixture;

TEST_F(ClickRunThreads, AnEarlierWorkerStillFinishingLeavesTheNewRunAlone) {
  hp.clock.set_auto_advance(false);
  repeat("3");
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  const auto first = gui->click_thread.get();
  hp.clock.hold_stopped_waits(true);  // the first worker is slow to see its stop

  // The hotkey starts a run while the first worker is still finishing after the Stop button's
  // stop; the second run clicks and waits; then the first worker finishes.
  std::atomic<bool> done = false;
  std::thread hotkey([&] {
    while (gui->clicking) std::this_thread::yield();
    gui->toggle_clicking();
    EXPECT_TRUE(hp.clicker.wait_for_clicks(2)) << "the second run did not click";
    EXPECT_TRUE(hp.clock.wait_for_waiters(2)) << "the second run did not wait after its click";
    hp.clock.hold_stopped_waits(false);
    done = true;
  });
  {
    const test_support::Deadline deadline(
        "the Stop button's stop, beside the hotkey's new run, to end");
    press_stop();
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return done && first->finished(); }));
    hotkey.join();
  }
  hp.toolkit.pump();

  EXPECT_TRUE(first->finished());
  const auto second = gui->click_thread.get();
  EXPECT_NE(second, first);
  EXPECT_TRUE(second->active());
  EXPECT_TRUE(gui->clicking) << "the first run's end cleared the second run's flag";
  EXPECT_TRUE(running_buttons()) << "the first run's stop set the buttons to idle";
  EXPECT_EQ(hp.clicker.click_count(), 2u) << "the first worker clicked after its stop";
  EXPECT_EQ(gui->repeat_times->get(), "3") << "the first worker took one of the new run's clicks";

  // The second run goes on as any run: its count goes down, and a stop ends it.
  hp.clock.advance(0.1);
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return gui->repeat_times->get() == "2"; }));
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  press_stop();
  EXPECT_TRUE(idle_buttons());
  EXPECT_EQ(hp.clicker.click_count(), 3u);
}

TEST_F(ClickRunThreads, TheHotkeyStopsAndStartsRunsWhileTheInterfaceServesThem) {
  hp.clock.set_auto_advance(false);
  std::atomic<bool> done = false;
  std::thread hotkey([&] {
    for (int i = 0; i < 20; ++i) {
      gui->toggle_clicking();  // start
      hp.clock.wait_for_waiters(1);
      gui->toggle_clicking();  // stop: the worker ends on its own
    }
    done = true;
  });
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return done.load(); }, std::chrono::seconds(20)));
  hotkey.join();
  hp.toolkit.pump();
  EXPECT_EQ(hp.clicker.click_count(), 20u);
  EXPECT_FALSE(gui->clicking);
  EXPECT_TRUE(idle_buttons());
}

TEST_F(ClickRunThreads, ClosingTheWindowDuringARunEndsItQuietly) {
  struct Case {
    const char* moment;
    bool in_a_wait;
  };
  for (const Case& c : {Case{"during a wait", true}, Case{"between clicks", false}}) {
    gui = nullptr;  // one application at a time on the toolkit
    gui = std::make_unique<AutoClickerGUI>(hp.platform);
    hp.clock.set_auto_advance(!c.in_a_wait);
    repeat("1000");
    press_start();
    ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clicker.click_count() > 0; }));
    if (c.in_a_wait) {
      ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
    }
    const auto run = gui->click_thread.get();

    gui->root->request_close();  // the user's close box: the window and its widgets are gone
    const std::size_t at_close = hp.clicker.click_count();
    clicker::end_all_runs(*gui);
    const std::size_t clicks = hp.clicker.click_count();
    // A run in its wait makes no click at its end. Between clicks the worker goes on until the
    // program's end reaches it, and makes none after.
    if (c.in_a_wait) {
      EXPECT_EQ(clicks, at_close) << c.moment;
    }
    EXPECT_TRUE(run->finished()) << c.moment;
    EXPECT_FALSE(gui->clicking) << c.moment;
    gui->start_clicking();  // e.g. a late hotkey press
    EXPECT_EQ(gui->click_thread.get(), run) << c.moment << ": a run started after the end";
    gui = nullptr;
    EXPECT_EQ(hp.clicker.click_count(), clicks) << c.moment;
    EXPECT_TRUE(hp.toolkit.boxes().empty()) << c.moment;
  }
}

TEST_F(ClickRunThreads, TheProgramEndsCleanlyWhenTheWindowIsClosedDuringARun) {
  hp.clock.set_auto_advance(false);
  press_start();
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 1; }));
  const auto run = gui->click_thread.get();
  {
    const test_support::Deadline deadline(
        "the loop to end with the window, and the program with its run");
    std::thread user([&] { hp.toolkit.invoke([&] { gui->root->request_close(); }); });
    gui->run();  // returns once the window has closed and the program has ended what still ran
    user.join();
  }
  EXPECT_TRUE(run->finished());
  gui = nullptr;
  EXPECT_EQ(hp.clicker.click_count(), 1u);
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

// The hotkey's start shows its run on the buttons once the first click is out; the wait for it
// ends however the first click goes, and also when the run ends before it clicks.
TEST_F(ClickRunThreads, TheWaitForARunsFirstClickEndsWhicheverWayItGoes) {
  enum class First { Clicks, Fails, NeverComes };
  for (First first : {First::Clicks, First::Fails, First::NeverComes}) {
    clicker::ClickRun run(hp.clock.make_stop_signal());
    bool clicked = false;
    std::thread worker([&] {
      if (first == First::NeverComes) {
        run.end();
        return;
      }
      try {
        run.click_if_active([&] {
          if (first == First::Fails) throw std::runtime_error("refused");
          clicked = true;
        });
      } catch (const std::runtime_error&) {
      }
    });
    {
      const test_support::Deadline deadline("the wait for a run's first click to end");
      run.wait_first_click();
      worker.join();
    }
    EXPECT_EQ(clicked, first == First::Clicks);
  }
}

TEST_F(ClickRunThreads, TheHotkeysStartShowsTheRunOnceItsFirstClickIsOut) {
  hp.clock.set_auto_advance(false);
  std::atomic<bool> started = false;
  std::thread hotkey([&] {
    gui->toggle_clicking();
    started = true;
  });
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return started.load(); }));
  hotkey.join();
  EXPECT_TRUE(running_buttons());
  EXPECT_EQ(hp.clicker.click_count(), 1u) << "the buttons showed the run before its first click";
  press_stop();
}

}  // namespace
