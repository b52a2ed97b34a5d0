#pragma once

#include <memory>

#include "platform/platform.h"

// The Win32 implementation of each platform interface, one factory per facility.
namespace win32 {

std::unique_ptr<ui::Backend> make_toolkit();
std::unique_ptr<platform::SyntheticClicker> make_clicker();
std::unique_ptr<platform::KeyboardHooks> make_keyboard_hooks();
std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners();
std::unique_ptr<platform::PointerController> make_pointer_controller();
std::unique_ptr<platform::SystemServices> make_system_services();
std::unique_ptr<platform::Clock> make_clock();
std::unique_ptr<platform::Files> make_files();
std::unique_ptr<platform::Console> make_console();

}  // namespace win32
