#include "app/auto_clicker_gui.h"

// Recording of pointer activity; not built yet.
void AutoClickerGUI::toggle_recording() {}
void AutoClickerGUI::start_recording() {}
void AutoClickerGUI::stop_recording() {}
void AutoClickerGUI::on_move(int, int) {}
void AutoClickerGUI::on_click(int, int, const std::string&, bool) {}
