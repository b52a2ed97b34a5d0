#include "platform/win32/pointer/win32_pointer_controller.h"

#include <windows.h>

#include <memory>
#include <stdexcept>

#include "platform/screen_geometry.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/screen/virtual_screen.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

void send_tagged(DWORD flags, const char* what, LONG x = 0, LONG y = 0) {
  INPUT input = tagged_mouse_input(flags, x, y);
  if (SendInput(1, &input, sizeof(INPUT)) != 1) throw std::runtime_error(last_error_text(what));
}

}  // namespace

void Win32PointerController::move_to(int x, int y) {
  // The screen as published at the playback's start or the last display change since: asking
  // the system at every move costs more than a move at 10x does under Wine.
  const platform::ScreenPoint to = platform::to_absolute({x, y}, published_screen());
  send_tagged(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
              "SendInput (pointer move)", to.x, to.y);
}

void Win32PointerController::prepare_first_move(int x, int y) {
  refresh_published_screen();
  move_to(x, y);
}

void Win32PointerController::press_left() {
  send_tagged(MOUSEEVENTF_LEFTDOWN, "SendInput (left button press)");
}

void Win32PointerController::release_left() {
  send_tagged(MOUSEEVENTF_LEFTUP, "SendInput (left button release)");
}

std::unique_ptr<platform::PointerController> make_pointer_controller() {
  return std::make_unique<Win32PointerController>();
}

}  // namespace win32
