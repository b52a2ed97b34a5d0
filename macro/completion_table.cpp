#include "macro/completion_table.h"

namespace macro {

namespace {

struct Entry {
  std::string_view name;
  CompletionAction action;
};

// Fixed command lines only: nothing the user types reaches the command shell. Each names its
// program with the extension, as the file in the system folder is named.
constexpr Entry TABLE[] = {
    {"Idle", {}},
    {"Quit", {CompletionStep::Quit, {}, {}, {}}},
    {"Lock computer", {CompletionStep::Lock, {}, {}, "Unable to lock computer"}},
    {"Log off computer",
     {CompletionStep::Command, "shutdown.exe", "-l", "Unable to log off computer"}},
    {"Turn off computer",
     {CompletionStep::Command, "shutdown.exe", "/s /t 0", "Unable to turn off computer"}},
    {"Standby",
     {CompletionStep::Command, "rundll32.exe", "powrprof.dll,SetSuspendState 0,1,0",
      "Unable to put computer in standby mode"}},
    {"Hibernate (only if supported)",
     {CompletionStep::Command, "shutdown.exe", "/h", "Unable to hibernate computer"}},
};

}  // namespace

std::vector<std::string> completion_action_names() {
  std::vector<std::string> names;
  for (const Entry& entry : TABLE) names.emplace_back(entry.name);
  return names;
}

CompletionAction completion_action_for(std::string_view name) {
  for (const Entry& entry : TABLE) {
    if (entry.name == name) return entry.action;
  }
  return {};  // any other text
}

}  // namespace macro
