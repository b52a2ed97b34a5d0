#include "platform/win32/pointer/win32_pointer_controller.h"

#include <windows.h>
#include <shellscalingapi.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/screen_geometry.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/pointer/button_flags.h"
#include "platform/win32/screen/virtual_screen.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

constexpr DWORD PLACED = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;

void send_tagged(DWORD flags, const char* what, platform::ScreenPoint at) {
  INPUT input = tagged_mouse_input(flags, at.x, at.y);
  if (SendInput(1, &input, sizeof(INPUT)) != 1) throw std::runtime_error(last_error_text(what));
}

}  // namespace

void Win32PointerController::move_to(int x, int y) {
  // The screen as published at the playback's start or the last display change since: asking
  // the system at every move costs more than a move at 10x does under Wine.
  const platform::ScreenPoint to = platform::to_absolute({x, y}, published_screen());
  send_tagged(PLACED, "SendInput (pointer move)", to);
  placed_at_ = to;
}

void Win32PointerController::prepare_first_move(int x, int y) {
  refresh_published_screen();
  // The first move goes where the pointer is already: a move to the playback's first position
  // would reach the window under it before the playback's time, by as long as this first move
  // takes, and every event after it would then look late by that much.
  POINT at{x, y};
  GetCursorPos(&at);
  move_to(at.x, at.y);
}

std::optional<platform::ScreenPoint> Win32PointerController::position() {
  POINT at{};
  if (!GetCursorPos(&at)) return std::nullopt;
  return platform::ScreenPoint{at.x, at.y};
}

// The effective DPI, as the program's windows on that monitor are scaled; 96 when the system
// can't tell.
int Win32PointerController::dpi_at(platform::ScreenPoint at) {
  const HMONITOR monitor = MonitorFromPoint({at.x, at.y}, MONITOR_DEFAULTTONEAREST);
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) || dpi_x == 0) return 96;
  return static_cast<int>(dpi_x);
}

void Win32PointerController::press(platform::MouseButton button) {
  const ButtonFlags flags = button_flags(button);
  send_at_pointer(flags.down, flags.data, platform::button_name(button), "button press");
}

void Win32PointerController::release(platform::MouseButton button) {
  const ButtonFlags flags = button_flags(button);
  send_at_pointer(flags.up, flags.data, platform::button_name(button), "button release");
}

void Win32PointerController::turn_wheel(platform::WheelAxis axis, int delta) {
  const DWORD flag = axis == platform::WheelAxis::Vertical ? MOUSEEVENTF_WHEEL : MOUSEEVENTF_HWHEEL;
  send_at_pointer(flag, static_cast<DWORD>(delta), platform::axis_name(axis), "wheel turn");
}

// A button event or wheel turn carries the position of the move before it. Under Wine the
// display echoes earlier warps back a few milliseconds late; moves 1 ms apart (10x) would
// otherwise let a press land where the pointer was some moves ago.
void Win32PointerController::send_at_pointer(DWORD flag, DWORD data, std::string_view which,
                                             std::string_view what) {
  INPUT input = placed_at_ ? tagged_mouse_input(PLACED | flag, placed_at_->x, placed_at_->y)
                           : tagged_mouse_input(flag);
  input.mi.mouseData = data;
  if (SendInput(1, &input, sizeof(INPUT)) == 1) return;
  throw std::runtime_error(
      last_error_text("SendInput (" + std::string(which) + " " + std::string(what) + ")"));
}

std::unique_ptr<platform::PointerController> make_pointer_controller() {
  return std::make_unique<Win32PointerController>();
}

}  // namespace win32
