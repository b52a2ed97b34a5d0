#pragma once

#include <array>
#include <string_view>

// The actions that may follow a completed playback, by the names the user chooses from.
namespace macro {

// The names in the order the choice lists them.
inline constexpr std::array<std::string_view, 7> COMPLETION_ACTION_NAMES = {
    "Idle",
    "Quit",
    "Lock computer",
    "Log off computer",
    "Turn off computer",
    "Standby",
    "Hibernate (only if supported)"};

enum class CompletionStep { Nothing, Quit, Lock, Command };

struct CompletionAction {
  CompletionStep step = CompletionStep::Nothing;
  std::string_view command;          // the fixed command line of a Command step
  std::string_view failure_message;  // shown when the step can't be handed to the system
};

// The action of `name`, compared exactly; any other text does nothing.
CompletionAction completion_action_for(std::string_view name);

}  // namespace macro
