#pragma once

#include <windows.h>

#include <atomic>
#include <span>

#include "clicker/mouse_buttons.h"
#include "clicker/screen_geometry.h"
#include "platform/clicker.h"
#include "platform/win32/clicker/pointer_reader.h"

namespace win32 {

// Clicks through SendInput at the pointer's position, one call per click, every event tagged
// as the program's own.
class Win32Clicker : public platform::SyntheticClicker {
 public:
  void set_fail_safe(bool on) override { fail_safe_.store(on); }
  void click(std::string_view button) override { send_clicks(button, 1); }
  void double_click(std::string_view button) override { send_clicks(button, 2); }
  void move_to(int x, int y) override;

 private:
  void send_clicks(std::string_view button, int count);
  std::atomic<bool> fail_safe_{false};
  PointerReader pointer_;  // for the fail-safe
};

// The virtual screen (every monitor) in physical pixels.
clicker::ScreenRect virtual_screen();

// Sends the events; if only some went out, releases the button a sent press left down, and
// throws with the system's reason.
void send_input(std::span<INPUT> events, clicker::MouseButton button);

}  // namespace win32
