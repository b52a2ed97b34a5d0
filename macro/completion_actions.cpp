#include <exception>
#include <mutex>
#include <string>

#include "app/auto_clicker_gui.h"
#include "macro/completion_table.h"
#include "macro/playback_run.h"

// What follows a completed playback, on the playback thread: the notice, then the chosen action.

namespace {

// The playback was stopped by the user (or the program is ending) while the notice was up.
bool called_off(AutoClickerGUI& gui) {
  std::lock_guard lock(gui.playback_mutex);
  return gui.playback_run && gui.playback_run->aborted();
}

// Hands the step to the system; false when it could not be handed over at all.
bool hand_over(AutoClickerGUI& gui, const macro::CompletionAction& action) {
  try {
    if (action.step == macro::CompletionStep::Lock) gui.platform.system->lock_workstation();
    if (action.step == macro::CompletionStep::Command) {
      gui.platform.system->run_command(action.program, action.arguments);
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

void AutoClickerGUI::handle_completion_action() {
  if (show_balloon_tip) {
    tk.invoke([this] {
      // Not at the program's end, whose wait serves this call once the event loop is over.
      if (root->alive() && !called_off(*this)) {
        tk.message_box(ui::MessageKind::Info, "Playback Complete",
                       "The automation sequence has finished.");
      }
    });
  }
  if (called_off(*this)) return;
  const macro::CompletionAction action = macro::completion_action_for(completion_action.get());
  switch (action.step) {
    case macro::CompletionStep::Nothing:
      return;
    case macro::CompletionStep::Quit:
      tk.invoke([this] { tk.quit_loop(); });
      return;
    case macro::CompletionStep::Lock:
    case macro::CompletionStep::Command:
      if (!hand_over(*this, action)) {
        tk.invoke([&] {
          tk.message_box(ui::MessageKind::Error, "Error", std::string(action.failure_message));
        });
      }
      return;
  }
}
