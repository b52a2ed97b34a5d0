#include "app/auto_clicker_gui.h"

// The Record & Playback window's menu bar; its option windows are not built yet.
void AutoClickerGUI::create_record_playback_menu(ui::Window&) {}
