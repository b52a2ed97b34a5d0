#include "platform/win32/pointer/win32_pointer_controller.h"

#include <windows.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/screen_geometry.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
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

void Win32PointerController::press_left() { send_button(MOUSEEVENTF_LEFTDOWN, "press"); }

void Win32PointerController::release_left() { send_button(MOUSEEVENTF_LEFTUP, "release"); }

// A button event carries the position of the move before it. Under Wine the display echoes
// earlier warps back a few milliseconds late; moves 1 ms apart (10x) would otherwise let a press
// land where the pointer was some moves ago.
void Win32PointerController::send_button(DWORD flag, const char* what) {
  const std::string reason = std::string("SendInput (left button ") + what + ")";
  if (placed_at_) {
    send_tagged(PLACED | flag, reason.c_str(), *placed_at_);
  } else {
    send_tagged(flag, reason.c_str(), {});
  }
}

std::unique_ptr<platform::PointerController> make_pointer_controller() {
  return std::make_unique<Win32PointerController>();
}

}  // namespace win32
