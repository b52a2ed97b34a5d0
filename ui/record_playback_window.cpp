#include "app/auto_clicker_gui.h"

// The Record & Playback window comes with the recorder; until then its button does nothing.
void AutoClickerGUI::record_playback() {}

void AutoClickerGUI::show_status(const std::string& text) {
  tk.invoke([&] {
    if (status_label && status_label->alive()) status_label->set_text(text);
  });
}
