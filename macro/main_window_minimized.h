#pragma once

class AutoClickerGUI;

namespace macro {

// Any thread: minimises the main window, or restores it, on the interface thread, while the
// window is still there. What the recorder and the player do around their work when asked to.
void set_main_window_minimized(AutoClickerGUI& app, bool minimized);

}  // namespace macro
