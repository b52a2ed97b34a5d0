#include "app/auto_clicker_gui.h"

// The option windows of the Record & Playback window; not built yet.
void AutoClickerGUI::show_speed_dialog(ui::Window&) {}
void AutoClickerGUI::show_recording_options(ui::Window&) {}
void AutoClickerGUI::show_hotkeys(ui::Window&) {}
void AutoClickerGUI::show_view_settings(ui::Window&) {}
void AutoClickerGUI::show_other_settings(ui::Window&) {}
