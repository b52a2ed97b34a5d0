#include <memory>

#include "app/auto_clicker_gui.h"

// The Record & Playback window's menu bar, which opens the option windows. The menu's commands
// hold the window weakly: a window holding its own menu must still go when it is closed.
void AutoClickerGUI::create_record_playback_menu(ui::Window& window) {
  using ui::MenuItem;
  const std::weak_ptr<ui::Window> weak =
      std::static_pointer_cast<ui::Window>(window.shared_from_this());
  const auto opens = [this, weak](void (AutoClickerGUI::*show)(ui::Window&)) {
    return [this, weak, show] {
      if (const auto parent = weak.lock(); parent && parent->alive()) (this->*show)(*parent);
    };
  };
  ui::MenuBar bar;
  bar.items = {
      MenuItem::cascade_item(
          "Options",
          {MenuItem::cascade_item(
               "Playback",
               {MenuItem::command_item("Speed", opens(&AutoClickerGUI::show_speed_dialog)),
                MenuItem::command_item("Repeat", opens(&AutoClickerGUI::show_repeat_setting))}),
           MenuItem::cascade_item(
               "Recording",
               {MenuItem::command_item("Options", opens(&AutoClickerGUI::show_recording_options))}),
           MenuItem::cascade_item(
               "Settings",
               {MenuItem::command_item("Hotkeys", opens(&AutoClickerGUI::show_hotkeys)),
                MenuItem::command_item("View", opens(&AutoClickerGUI::show_view_settings)),
                MenuItem::command_item("Other", opens(&AutoClickerGUI::show_other_settings))})}),
      MenuItem::cascade_item("Help", {}),
  };
  window.set_menu(std::move(bar));
}
