#include <exception>
#include <stdexcept>
#include <string>

#include "app/auto_clicker_gui.h"
#include "macro/macro_hotkeys.h"
#include "platform/hotkey_chord.h"

namespace {

// Runs on the hook facility's dispatcher thread. Once the interface has closed there is nothing
// left to toggle; any other failure is shown as a window handler's would be.
void toggle_from_hotkey(AutoClickerGUI& app) {
  try {
    app.toggle_clicking();
  } catch (const ui::LoopEnded&) {
  } catch (const std::exception& e) {
    const std::string text = e.what();
    try {
      app.tk.invoke([&] { app.tk.message_box(ui::MessageKind::Error, "Error", text); });
    } catch (const std::exception&) {
      // The interface has closed meanwhile: nobody is left to tell.
    }
  }
}

}  // namespace

// Replaces the program's hotkeys; an all-keys hook, a waiting capture's among them, stays.
void AutoClickerGUI::update_keyboard_listener() {
  try {
    platform.keyboard->remove_hotkeys();
  } catch (const std::exception&) {
    // Whatever could not be removed can't be helped; the new hotkey is registered regardless.
  }
  registered_hotkey.set(std::nullopt);
  register_macro_hotkeys();
  const std::string hotkey = current_hotkey.get();
  if (const auto reason = macro::reserved_hotkey_reason(hotkey)) throw std::runtime_error(*reason);
  platform.keyboard->add_hotkey(platform::to_lower(hotkey), [this] { toggle_from_hotkey(*this); });
  registered_hotkey.set(hotkey);
}
