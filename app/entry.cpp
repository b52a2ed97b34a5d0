#include "app/entry.h"

#include <exception>
#include <string>

#include "app/auto_clicker_gui.h"

namespace app {

namespace {

// Shows the refusal and returns true on any system but Windows.
bool refuses_this_system(platform::Platform& platform) {
  if (platform.system->os_name() == "Windows") return false;
  platform.toolkit->message_box(ui::MessageKind::Error, "Error",
                                "This application is designed for Windows only.");
  return true;
}

int refuse_start(platform::Platform& platform, const std::string& reason) {
  platform.toolkit->message_box(ui::MessageKind::Error, "Critical Error",
                                "Failed to start application: " + reason);
  return 1;
}

}  // namespace

// Whatever start-up throws, of any type, ends in the "Critical Error" box; the end of the
// process on another system is no error and is asked for outside the catch.
int motrelle_main(platform::Platform& platform) {
  bool refused = false;
  try {
    refused = refuses_this_system(platform);
    if (!refused) {
      platform.clicker->set_fail_safe(true);
      AutoClickerGUI application(platform);
      application.run();
    }
  } catch (const std::exception& e) {
    return refuse_start(platform, e.what());
  } catch (...) {
    return refuse_start(platform, "unknown error");
  }
  if (refused) platform.system->exit_process(1);
  return 0;
}

}  // namespace app
