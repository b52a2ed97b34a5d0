#include "platform/win32/pointer/win32_pointer_controller.h"

#include <windows.h>

#include <memory>
#include <stdexcept>

#include "platform/screen_geometry.h"
#include "platform/win32/clicker/win32_clicker.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

void send_tagged(DWORD flags, const char* what, LONG x = 0, LONG y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags;
  input.mi.dwExtraInfo = INJECTED_TAG;
  if (SendInput(1, &input, sizeof(INPUT)) != 1) throw std::runtime_error(last_error_text(what));
}

}  // namespace

void Win32PointerController::move_to(int x, int y) {
  // The screen is read at every move: monitors may come and go during a playback.
  const platform::ScreenPoint to = platform::to_absolute({x, y}, virtual_screen());
  send_tagged(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK,
              "SendInput (pointer move)", to.x, to.y);
}

void Win32PointerController::prepare_first_move(int x, int y) { move_to(x, y); }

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
