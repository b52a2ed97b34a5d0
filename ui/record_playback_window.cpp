#include "app/auto_clicker_gui.h"

// The Record & Playback window comes with the recorder; until then its button does nothing.
void AutoClickerGUI::record_playback() {}
