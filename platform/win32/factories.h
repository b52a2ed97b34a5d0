#pragma once

#include <memory>

#include "platform/platform.h"

// The Win32 implementation of each platform interface, one factory per facility.
namespace win32 {

[[nodiscard]] std::unique_ptr<ui::Backend> make_toolkit();
[[nodiscard]] std::unique_ptr<platform::SyntheticClicker> make_clicker();
[[nodiscard]] std::unique_ptr<platform::KeyboardHooks> make_keyboard_hooks();
[[nodiscard]] std::unique_ptr<platform::PointerListenerFactory> make_pointer_listeners();
[[nodiscard]] std::unique_ptr<platform::PointerController> make_pointer_controller();
[[nodiscard]] std::unique_ptr<platform::SystemServices> make_system_services();
[[nodiscard]] std::unique_ptr<platform::Clock> make_clock();
[[nodiscard]] std::unique_ptr<platform::Files> make_files();
[[nodiscard]] std::unique_ptr<platform::Console> make_console();
// All of the above together: the program's platform. Benchmarks replace a part with one that
// times it.
[[nodiscard]] platform::Platform make_platform();

}  // namespace win32
