#include "app/entry.h"

#include <exception>
#include <string>

#include "app/auto_clicker_gui.h"

namespace app {

void check_windows_compatibility(platform::Platform& platform) {
  if (platform.system->os_name() == "Windows") return;
  platform.toolkit->message_box(ui::MessageKind::Error, "Error",
                                "This application is designed for Windows only.");
  platform.system->exit_process(1);
}

int motrelle_main(platform::Platform& platform) {
  try {
    check_windows_compatibility(platform);
    platform.clicker->set_fail_safe(true);
    AutoClickerGUI application(platform);
    application.run();
  } catch (const std::exception& e) {
    platform.toolkit->message_box(ui::MessageKind::Error, "Critical Error",
                                  std::string("Failed to start application: ") + e.what());
    return 1;
  }
  return 0;
}

}  // namespace app
