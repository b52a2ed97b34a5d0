#include "macro/macro_hotkeys.h"

#include <exception>
#include <string>

#include "app/auto_clicker_gui.h"
#include "macro/playback_run.h"
#include "platform/hotkey_chord.h"

namespace macro {

std::optional<std::string> reserved_hotkey_reason(std::string_view hotkey) {
  const auto wanted = platform::parse_hotkey(hotkey);
  if (!wanted) return std::nullopt;
  if (wanted == platform::parse_hotkey(PLAYBACK_HOTKEY)) {
    return "it is already the Playback/Stop key";
  }
  if (wanted == platform::parse_hotkey(RECORD_HOTKEY)) {
    return "it is already the Record/Stop key";
  }
  return std::nullopt;
}

}  // namespace macro

namespace {

// On the hook facility's dispatcher thread. The command is a button's command of the Record &
// Playback window, so it runs on the interface thread, as a click would, with its errors shown
// as a click's would be. Once the interface has closed there is nothing left to start or stop.
void run_from_hotkey(AutoClickerGUI& app, void (AutoClickerGUI::*command)()) {
  try {
    app.tk.invoke([&] { ui::dispatch(app.tk, [&] { (app.*command)(); }); });
  } catch (const ui::LoopEnded&) {
  }
}

void add_hotkey(AutoClickerGUI& app, std::string_view hotkey, void (AutoClickerGUI::*command)()) {
  try {
    app.platform.keyboard->add_hotkey(platform::to_lower(hotkey),
                                      [&app, command] { run_from_hotkey(app, command); });
  } catch (const std::exception& e) {
    // The start/stop hotkey and the buttons still work; the line says which key is missing.
    app.platform.console->print_line("Could not register the hotkey " + std::string(hotkey) + ": " +
                                     e.what());
  }
}

}  // namespace

void AutoClickerGUI::register_macro_hotkeys() {
  add_hotkey(*this, macro::PLAYBACK_HOTKEY, &AutoClickerGUI::toggle_playback);
  add_hotkey(*this, macro::RECORD_HOTKEY, &AutoClickerGUI::toggle_recording_from_key);
}

// Interface thread, often inside a box's loop: the "Playback Complete" notice may be up for the
// very playback these keys end, whose end steps wait for it. So neither key waits for a
// playback's end; what it asks to follow (a playback, a recording) is carried out by the
// playback's own end, once its end steps are over.
//
// The user's stop is an abort: prompt, and never followed by the completion action, also while
// the playback is in its end steps (the notice up): the notice stays until dismissed, and
// nothing follows it, also not a recording that CTRL+3 asked for before. Pressed during a
// recording, the key ends it and plays it, in place of a playback that may be going beside it.
void AutoClickerGUI::toggle_playback() {
  if (recording) {
    stop_recording();
    if (!macro::abort_playback_then(*this, macro::FollowUp::Play)) playback();
  } else if (!abort_playback()) {
    playback();
  }
}

// Interface thread. A playback ends, its end steps included, before the recording starts: its
// status and its restoring of the main window come before the recording's. With the notice up,
// the recording starts once the notice is dismissed.
void AutoClickerGUI::toggle_recording_from_key() {
  if (recording) {
    stop_recording();
  } else if (!macro::abort_playback_then(*this, macro::FollowUp::Record)) {
    start_recording();
  }
}
