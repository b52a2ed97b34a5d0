#include "macro/main_window_minimized.h"

#include "app/auto_clicker_gui.h"

namespace macro {

void set_main_window_minimized(AutoClickerGUI& app, bool minimized) {
  app.tk.invoke([&] {
    if (!app.root->alive()) return;
    if (minimized) {
      app.root->iconify();
    } else {
      app.root->deiconify();
    }
  });
}

}  // namespace macro
