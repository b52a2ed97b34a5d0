#include "app/auto_clicker_gui.h"

// What follows a completed playback; not built yet.
void AutoClickerGUI::handle_completion_action() {}
