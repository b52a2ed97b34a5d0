#include "platform/win32/factories.h"

namespace platform {

Platform& native_platform() {
  static Platform p = [] {
    Platform made;
    made.toolkit = win32::make_toolkit();
    made.console = win32::make_console();
    made.files = win32::make_files();
    made.system = win32::make_system_services();
    made.clock = win32::make_clock();
    made.clicker = win32::make_clicker();
    made.keyboard = win32::make_keyboard_hooks();
    made.pointer_listeners = win32::make_pointer_listeners();
    made.pointer = win32::make_pointer_controller();
    return made;
  }();
  return p;
}

}  // namespace platform
