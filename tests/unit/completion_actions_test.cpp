#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"
#include "macro/playback_timing.h"

// The completion actions by name, through the stand-in system services (which never lock, log
// off or power anything); and when the events of a playback are due.
namespace {

using CompletionActions = AppTest;

TEST_F(CompletionActions, EachNameDoesItsOwnActionAndNothingElse) {
  struct Case {
    const char* name;
    bool notice;
    bool system_fails;
    std::vector<std::string> commands;
    int locks;
    std::vector<std::string> boxes;
  };
  const std::string notice = "Playback Complete: The automation sequence has finished.";
  const Case cases[] = {
      {"Idle", false, false, {}, 0, {}},
      {"Idle", true, false, {}, 0, {notice}},
      {"Quit", false, false, {}, 0, {}},
      {"Lock computer", false, false, {}, 1, {}},
      {"Log off computer", false, false, {"shutdown.exe -l"}, 0, {}},
      {"Turn off computer", true, false, {"shutdown.exe /s /t 0"}, 0, {notice}},
      {"Standby", false, false, {"rundll32.exe powrprof.dll,SetSuspendState 0,1,0"}, 0, {}},
      {"Hibernate (only if supported)", false, false, {"shutdown.exe /h"}, 0, {}},
      // Names compared exactly: case, spaces, a typed name, nothing at all.
      {"lock computer", true, false, {}, 0, {notice}},
      {"Standby ", false, false, {}, 0, {}},
      {" Quit", false, false, {}, 0, {}},
      {"Hibernate", false, false, {}, 0, {}},
      {"Shut down", true, false, {}, 0, {notice}},
      {"", false, false, {}, 0, {}},
      // The system can't take the action: its own message, after the notice.
      {"Lock computer", true, true, {}, 0, {notice, "Error: Unable to lock computer"}},
      {"Log off computer", false, true, {}, 0, {"Error: Unable to log off computer"}},
      {"Turn off computer", false, true, {}, 0, {"Error: Unable to turn off computer"}},
      {"Standby", false, true, {}, 0, {"Error: Unable to put computer in standby mode"}},
      {"Hibernate (only if supported)",
       false,
       true,
       {},
       0,
       {"Error: Unable to hibernate computer"}},
  };
  for (const Case& c : cases) {
    build();
    hp.system.fail_lock(c.system_fails);
    hp.system.fail_commands(c.system_fails);
    const auto commands_before = hp.system.commands();
    const int locks_before = hp.system.locks();
    const auto boxes_before = hp.toolkit.boxes().size();
    app->completion_action.set(c.name);
    app->show_balloon_tip = c.notice;
    app->handle_completion_action();

    const auto commands = hp.system.commands();
    EXPECT_EQ(std::vector<std::string>(commands.begin() + commands_before.size(), commands.end()),
              c.commands)
        << '"' << c.name << '"';
    EXPECT_EQ(hp.system.locks() - locks_before, c.locks) << '"' << c.name << '"';
    std::vector<std::string> boxes;
    const auto all = hp.toolkit.boxes();
    for (auto it = all.begin() + static_cast<std::ptrdiff_t>(boxes_before); it != all.end(); ++it) {
      boxes.push_back(it->title + ": " + it->text);
    }
    EXPECT_EQ(boxes, c.boxes) << '"' << c.name << '"';
  }
}

TEST(PlaybackTiming, EventsAreDueFromTheFirstAtTheSpeedAndWaitedForFromTheStart) {
  struct Case {
    double event_time, start_time, speed, elapsed;
    double due, wait;
  };
  const Case cases[] = {
      {100.0, 100.0, 1.0, 0.0, 0.0, 0.0},    // the first event: at once
      {101.5, 100.0, 1.0, 0.25, 1.5, 1.25},  // waits only what is left
      {101.5, 100.0, 2.0, 0.0, 0.75, 0.75},  {101.5, 100.0, 0.5, 1.0, 3.0, 2.0},
      {101.5, 100.0, 10.0, 0.0, 0.15, 0.15}, {101.5, 100.0, 0.1, 0.0, 15.0, 15.0},
      {101.0, 100.0, 1.0, 1.0, 1.0, 0.0},  // due this moment
      {101.0, 100.0, 1.0, 3.0, 1.0, 0.0},  // overdue: no wait, however late
  };
  for (const Case& c : cases) {
    const double due = macro::due_seconds(c.event_time, c.start_time, c.speed);
    EXPECT_DOUBLE_EQ(due, c.due) << c.event_time << " at " << c.speed;
    EXPECT_DOUBLE_EQ(macro::wait_seconds(due, c.elapsed), c.wait) << c.event_time;
  }
}

}  // namespace
