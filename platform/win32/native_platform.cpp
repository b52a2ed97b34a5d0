#include "platform/win32/factories.h"

namespace win32 {

platform::Platform make_platform() {
  platform::Platform made;
  made.toolkit = make_toolkit();
  made.console = make_console();
  made.files = make_files();
  made.system = make_system_services();
  made.clock = make_clock();
  made.clicker = make_clicker();
  made.keyboard = make_keyboard_hooks();
  made.pointer_listeners = make_pointer_listeners();
  made.pointer = make_pointer_controller();
  return made;
}

}  // namespace win32

namespace platform {

Platform& native_platform() {
  static Platform p = win32::make_platform();
  return p;
}

}  // namespace platform
