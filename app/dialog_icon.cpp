#include <chrono>
#include <exception>
#include <string>

#include "app/auto_clicker_gui.h"

// Some window managers replace a new window's icon while it is being mapped, so the icon is set
// again 100 ms and 500 ms later. A window closed before then is left alone (its timers go with it).
void AutoClickerGUI::apply_dialog_icon(ui::Window& window, std::string_view message_prefix) {
  using std::chrono::milliseconds;
  try {
    const std::optional<std::string> path = root->recorded_icon_path;
    if (!path || !platform.files->exists(*path)) return;
    window.iconbitmap(*path);
    const std::weak_ptr<ui::Widget> weak = window.shared_from_this();
    const auto set_again = [weak, path = *path] {
      const auto alive = std::static_pointer_cast<ui::Window>(weak.lock());
      if (!alive || !alive->alive()) return;
      try {
        alive->iconbitmap(path);
      } catch (const std::exception&) {
        // The first setting succeeded; a failed repeat leaves that icon in place.
      }
    };
    window.after(milliseconds(100), set_again);
    window.after(milliseconds(500), set_again);
  } catch (const std::exception& e) {
    platform.console->print_line(std::string(message_prefix) + e.what());
  }
}
