#include "app/auto_clicker_gui.h"

// Playback of the latest recording; not built yet.
void AutoClickerGUI::playback() {}
void AutoClickerGUI::replay() {}
void AutoClickerGUI::stop_playback() { playing = false; }
