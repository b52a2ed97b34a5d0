#pragma once

#include <string>
#include <string_view>
#include <vector>

// The actions that may follow a completed playback, by the names the user chooses from.
namespace macro {

enum class CompletionStep { Nothing, Quit, Lock, Command };

struct CompletionAction {
  CompletionStep step = CompletionStep::Nothing;
  std::string_view program;          // a Command step's program, one of the system's own
  std::string_view arguments;        // and its fixed arguments
  std::string_view failure_message;  // shown when the step can't be handed to the system
};

// The names in the order the choice lists them.
std::vector<std::string> completion_action_names();

// The action of `name`, compared exactly; any other text does nothing.
CompletionAction completion_action_for(std::string_view name);

}  // namespace macro
