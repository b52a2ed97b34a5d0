#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "clicker/click_run.h"
#include "macro/macro_hotkeys.h"
#include "macro/playback_run.h"
#include "platform/headless/headless_platform.h"
#include "platform/hotkey_chord.h"
#include "tests/support/deadline.h"

// The program's end during every kind of activity, by the window's close box and by the
// application simply going: nothing of the program runs on afterwards, nothing is left
// half-done, and the end itself neither hangs nor shows anything. Meant for AddressSanitizer and
// ThreadSanitizer as much as for its assertions: a thread outliving a field it uses is caught
// there.
namespace {

using Event = macro::RecordedEvent;

// Input that keeps coming from outside while the program ends, until the test stops it.
class Outside {
 public:
  void keep_doing(std::function<void()> step) {
    threads_.emplace_back([this, step = std::move(step)] {
      while (!done_) {
        step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));  // a hand, not a flood
      }
    });
  }
  ~Outside() {
    done_ = true;
    for (auto& thread : threads_) thread.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::vector<std::thread> threads_;
};

struct Activity {
  const char* name;
  std::function<void(headless::HeadlessPlatform&, AutoClickerGUI&, Outside&)> begin;
};

void click_run(headless::HeadlessPlatform& hp, AutoClickerGUI& app, bool in_a_wait) {
  hp.clock.set_auto_advance(!in_a_wait);
  app.secs_entry->set_text("1");  // well under the rate ceiling, whose stop shows a box
  ASSERT_TRUE(hp.toolkit.click(*app.start_button));
  ASSERT_TRUE(hp.toolkit.pump_until(
      [&] { return in_a_wait ? hp.clock.waiters() == 1 : hp.clicker.click_count() > 10; }));
}

// In its wait the playback is far from done, and its end must not run the notice or the action;
// replaying, it may complete before the end, and then shows and runs nothing either.
void open_record_playback_window(headless::HeadlessPlatform& hp, AutoClickerGUI& app) {
  if (!app.record_btn || !app.record_btn->alive()) {
    ASSERT_TRUE(hp.toolkit.click(*app.record_playback_button));
  }
}

void playback(headless::HeadlessPlatform& hp, AutoClickerGUI& app, bool in_a_wait) {
  hp.clock.set_auto_advance(!in_a_wait);
  app.show_balloon_tip = in_a_wait;
  app.completion_action.set(in_a_wait ? "Turn off computer" : "Idle");
  for (int i = 0; i < 5000; ++i) app.events.append(Event::move(i % 100, 1, i * 3600.0));
  open_record_playback_window(hp, app);
  ASSERT_TRUE(hp.toolkit.click(*app.playback_btn));
  ASSERT_TRUE(hp.toolkit.pump_until(
      [&] { return in_a_wait ? hp.clock.waiters() == 1 : hp.pointer.actions().size() > 10; }));
}

void recording(headless::HeadlessPlatform& hp, AutoClickerGUI& app, Outside& outside) {
  open_record_playback_window(hp, app);
  ASSERT_TRUE(hp.toolkit.click(*app.record_btn));
  outside.keep_doing([&hp] {
    hp.clock.advance(0.01);
    hp.pointer_listeners.move(5, 5);
    hp.pointer_listeners.click(5, 5, platform::MouseButton::Left, true);
  });
}

// Every hotkey of the program, pressed again and again: runs, playbacks and recordings start
// and stop on the hook's thread and on the interface thread while the program ends.
void hotkeys(headless::HeadlessPlatform& hp, AutoClickerGUI& app, Outside& outside) {
  app.show_balloon_tip = false;
  app.secs_entry->set_text("1");
  app.events.append(Event::move(1, 1, 0.0));
  app.events.append(Event::move(2, 2, 0.5));
  // A run has clicked before the presses pile up: pressed again and again from the start, F6
  // can stop every run before its worker gets to its first click on a slow machine.
  hp.keyboard.tap("f6");
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clicker.click_count() > 0; }));
  for (std::string_view key :
       {std::string_view("f6"), macro::PLAYBACK_HOTKEY, macro::RECORD_HOTKEY}) {
    outside.keep_doing([&hp, key = platform::to_lower(key)] { hp.keyboard.tap(key); });
  }
}

const std::vector<Activity>& activities() {
  static const std::vector<Activity> ALL = {
      {"idle", [](auto&, auto&, auto&) {}},
      {"a click run in its wait", [](auto& hp, auto& app, auto&) { click_run(hp, app, true); }},
      {"a click run clicking", [](auto& hp, auto& app, auto&) { click_run(hp, app, false); }},
      {"a playback in its wait", [](auto& hp, auto& app, auto&) { playback(hp, app, true); }},
      {"a playback replaying", [](auto& hp, auto& app, auto&) { playback(hp, app, false); }},
      {"a recording taking events", recording},
      {"hotkeys pressed over and over", hotkeys},
      {"everything at once",
       [](auto& hp, auto& app, auto& outside) {
         click_run(hp, app, false);
         playback(hp, app, false);
         recording(hp, app, outside);
         hotkeys(hp, app, outside);
       }},
  };
  return ALL;
}

enum class End { CloseBox, ApplicationGoes };

TEST(ProgramEnd, EndsEveryKindOfActivityAndLeavesNothingRunning) {
  for (const Activity& activity : activities()) {
    for (End end : {End::CloseBox, End::ApplicationGoes}) {
      SCOPED_TRACE(std::string(activity.name) +
                   (end == End::CloseBox ? ", closed by the close box" : ", application gone"));
      headless::HeadlessPlatform hp;
      {
        const test_support::Deadline deadline(
            std::string("the program to end during ") + activity.name +
            (end == End::CloseBox ? ", closed by the close box" : ", the application gone"));
        Outside outside;  // stops before the platform goes, after the application
        auto app = std::make_unique<AutoClickerGUI>(hp.platform);
        activity.begin(hp, *app, outside);
        if (end == End::CloseBox) {
          app->root->request_close();
          app->run();
          EXPECT_EQ(app->workers.running(), 0);
          EXPECT_FALSE(app->clicking);
          EXPECT_FALSE(app->playing);
          EXPECT_FALSE(app->recording);
          EXPECT_FALSE(hp.pointer_listeners.listening());
          EXPECT_TRUE(hp.keyboard.hotkeys().empty());
        }
        app.reset();
      }
      EXPECT_TRUE(hp.system.commands().empty());
      for (const auto& box : hp.toolkit.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
      EXPECT_FALSE(hp.pointer_listeners.listening());
    }
  }
}

// A playback's end waits for the playback alone: a click run going meanwhile keeps its worker.
TEST(ProgramEnd, APlaybacksEndDoesNotWaitForAClickRun) {
  headless::HeadlessPlatform hp;
  AutoClickerGUI app(hp.platform);
  click_run(hp, app, true);
  playback(hp, app, true);
  ASSERT_TRUE(hp.toolkit.pump_until([&] { return hp.clock.waiters() == 2; }));
  macro::end_playback(app);
  EXPECT_TRUE(app.playback_run->finished());
  EXPECT_TRUE(app.clicking) << "the click run was ended with the playback";
  EXPECT_FALSE(app.click_thread.get()->finished());
}

}  // namespace

// A playback that has completed, its notice asked for but not yet shown, as the program ends by
// the application going (its window still there): the end serves the notice's call once the
// event loop is over, and the call shows nothing for a playback the end has called off.
TEST(ProgramEnd, ANoticeAskedForAsTheProgramEndsIsNotShown) {
  headless::HeadlessPlatform hp;
  {
    auto app = std::make_unique<AutoClickerGUI>(hp.platform);
    app->completion_action.set("Turn off computer");
    app->events.append(Event::move(1, 1, 0.0));
    open_record_playback_window(hp, *app);
    ASSERT_TRUE(hp.toolkit.click(*app->playback_btn));
    // The playback's status and pointer steps are served; its notice's call is left waiting.
    ASSERT_TRUE(hp.toolkit.pump_until(
        [&] { return !app->playing && app->status_label->text() == "Playback completed"; }));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hp.toolkit.queued_invokes() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    ASSERT_EQ(hp.toolkit.queued_invokes(), 1U);
    app.reset();
  }
  for (const auto& box : hp.toolkit.boxes()) ADD_FAILURE() << box.title << ": " << box.text;
  EXPECT_TRUE(hp.system.commands().empty());
}
