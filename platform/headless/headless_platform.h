#pragma once

#include "platform/headless/fake_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/headless_clicker.h"
#include "platform/headless/headless_console.h"
#include "platform/headless/headless_files.h"
#include "platform/headless/headless_keyboard_hooks.h"
#include "platform/headless/headless_pointer.h"
#include "platform/headless/headless_pointer_controller.h"
#include "platform/headless/headless_system.h"
#include "platform/platform.h"

namespace headless {

// A whole platform of in-memory stand-ins, with typed access to each for the tests.
struct HeadlessPlatform {
  HeadlessPlatform();
  platform::Platform platform;
  HeadlessBackend& toolkit;
  HeadlessClicker& clicker;
  HeadlessKeyboardHooks& keyboard;
  HeadlessPointerListeners& pointer_listeners;
  HeadlessPointer& pointer;
  HeadlessSystem& system;
  FakeClock& clock;
  HeadlessFiles& files;
  HeadlessConsole& console;
};

}  // namespace headless
