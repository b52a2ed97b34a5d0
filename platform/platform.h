#pragma once

#include <memory>

#include "platform/clicker.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard_hooks.h"
#include "platform/pointer_controller.h"
#include "platform/pointer_listener.h"
#include "platform/system_services.h"
#include "ui/toolkit/backend.h"

namespace platform {

// Everything of the outside world the program uses, as one bundle.
struct Platform {
  std::unique_ptr<ui::Backend> toolkit;
  std::unique_ptr<SyntheticClicker> clicker;
  std::unique_ptr<KeyboardHooks> keyboard;
  std::unique_ptr<PointerListenerFactory> pointer_listeners;
  std::unique_ptr<PointerController> pointer;
  std::unique_ptr<SystemServices> system;
  std::unique_ptr<Clock> clock;
  std::unique_ptr<Files> files;
  std::unique_ptr<Console> console;
};

// The platform of the build: Win32 on Windows; on other systems only what is needed to refuse to
// run. Made once, on first use, on the interface thread.
Platform& native_platform();

}  // namespace platform
