#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_fixture.h"

// The completion actions by name, through the stand-in system services (which never lock, log
// off or power anything).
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

}  // namespace
