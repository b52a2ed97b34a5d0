#include "platform/win32/clicker/win32_clicker.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

INPUT mouse_event(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = x;
  input.mi.dy = y;
  input.mi.dwFlags = flags;
  input.mi.dwExtraInfo = INJECTED_TAG;
  return input;
}

DWORD down_flag(clicker::MouseButton button) {
  switch (button) {
    case clicker::MouseButton::Left:
      return MOUSEEVENTF_LEFTDOWN;
    case clicker::MouseButton::Right:
      return MOUSEEVENTF_RIGHTDOWN;
    case clicker::MouseButton::Middle:
      return MOUSEEVENTF_MIDDLEDOWN;
  }
  return MOUSEEVENTF_LEFTDOWN;
}

// Each button's up flag is twice its down flag.
DWORD up_flag(clicker::MouseButton button) { return down_flag(button) << 1; }

clicker::ScreenPoint pointer_position(PointerReader& reader) {
  POINT p{};
  if (!reader.position(p)) throw std::runtime_error(last_error_text("GetCursorPos"));
  return {p.x, p.y};
}

}  // namespace

clicker::ScreenRect virtual_screen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void send_input(std::span<INPUT> events, clicker::MouseButton button) {
  const UINT sent = SendInput(static_cast<UINT>(events.size()), events.data(), sizeof(INPUT));
  if (sent == events.size()) return;
  const std::string reason = last_error_text("SendInput sent " + std::to_string(sent) + " of " +
                                             std::to_string(events.size()) + " events");
  if (sent > 0 && (events[sent - 1].mi.dwFlags & down_flag(button))) {
    INPUT release = mouse_event(up_flag(button));
    SendInput(1, &release, sizeof(INPUT));
  }
  throw std::runtime_error(reason);
}

void Win32Clicker::send_clicks(std::string_view button_name, int count) {
  const clicker::MouseButton button = clicker::mouse_button_named(button_name);
  if (fail_safe_.load() &&
      clicker::in_corner(pointer_position(pointer_), virtual_screen(), clicker::FAIL_SAFE_MARGIN)) {
    throw std::runtime_error(std::string(clicker::FAIL_SAFE_REFUSAL));
  }
  // Down-up pairs in one call: nothing else can come between them, and the second pair of a
  // double click follows the first well within the double-click time.
  std::vector<INPUT> events;
  for (int i = 0; i < count; ++i) {
    events.push_back(mouse_event(down_flag(button)));
    events.push_back(mouse_event(up_flag(button)));
  }
  send_input(events, button);
  // After the click, where the wait that follows takes up the time.
  PointerReader::warm_up();
}

void Win32Clicker::move_to(int x, int y) {
  const clicker::ScreenPoint to = clicker::to_absolute({x, y}, virtual_screen());
  INPUT move =
      mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, to.x, to.y);
  if (SendInput(1, &move, sizeof(INPUT)) != 1) {
    throw std::runtime_error(last_error_text("SendInput (pointer move)"));
  }
}

std::unique_ptr<platform::SyntheticClicker> make_clicker() {
  return std::make_unique<Win32Clicker>();
}

}  // namespace win32
