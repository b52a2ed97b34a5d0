#pragma once

#include <windows.h>

#include <atomic>
#include <optional>
#include <span>
#include <vector>

#include "platform/clicker.h"
#include "platform/mouse_buttons.h"
#include "platform/screen_geometry.h"
#include "platform/win32/clicker/pointer_reader.h"

namespace win32 {

// Clicks through SendInput, one call per click, every event tagged as the program's own.
class Win32Clicker : public platform::SyntheticClicker {
 public:
  void set_fail_safe(bool on) override;
  void prepare_thread() override { PointerReader::warm_up(); }
  void read_ahead() override;
  void click(std::string_view button) override { send_clicks(button, 1, std::nullopt); }
  void double_click(std::string_view button) override { send_clicks(button, 2, std::nullopt); }
  void click_at(platform::ScreenPoint at, std::string_view button, bool double_click) override {
    send_clicks(button, double_click ? 2 : 1, at);
  }

 private:
  void send_clicks(std::string_view button, int count, std::optional<platform::ScreenPoint> at);
  platform::ScreenPoint fail_safe_reading();
  std::atomic<bool> fail_safe_{false};
  PointerReader pointer_;  // for the fail-safe
};

// The events of `count` clicks with `button`; given `at`, a move there comes first and every
// event carries its absolute position on the virtual desktop, so none can land anywhere else.
std::vector<INPUT> click_events(platform::MouseButton button, int count,
                                std::optional<platform::ScreenPoint> at,
                                const platform::ScreenRect& screen);

// Sends the events; if only some went out, releases the button a sent press left down, and
// throws with the system's reason.
void send_input(std::span<INPUT> events, platform::MouseButton button);

}  // namespace win32
