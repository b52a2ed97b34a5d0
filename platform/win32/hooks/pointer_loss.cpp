#include "platform/win32/hooks/pointer_loss.h"

#include <windows.h>

namespace win32 {

namespace {

using platform::ButtonSet;
using platform::MouseButton;

constexpr struct {
  MouseButton button;
  int key;
} PHYSICAL_KEYS[] = {{MouseButton::Left, VK_LBUTTON},
                     {MouseButton::Right, VK_RBUTTON},
                     {MouseButton::Middle, VK_MBUTTON},
                     {MouseButton::Back, VK_XBUTTON1},
                     {MouseButton::Forward, VK_XBUTTON2}};

ButtonSet physical_buttons_down() {
  ButtonSet down;
  for (const auto& [button, key] : PHYSICAL_KEYS) {
    // The high bit: down now.
    if ((static_cast<unsigned short>(GetAsyncKeyState(key)) & 0x8000U) != 0) {
      down = down.with(button);
    }
  }
  return down;
}

}  // namespace

ButtonSet system_buttons_down() {
  return named_as_messages(physical_buttons_down(), GetSystemMetrics(SM_SWAPBUTTON) != 0);
}

ButtonSet named_as_messages(ButtonSet physical, bool swapped) {
  if (!swapped) return physical;
  ButtonSet named = physical.without(MouseButton::Left).without(MouseButton::Right);
  if (physical.has(MouseButton::Left)) named = named.with(MouseButton::Right);
  if (physical.has(MouseButton::Right)) named = named.with(MouseButton::Left);
  return named;
}

ButtonSet down_before(ButtonSet down, const RawPointer& next) {
  switch (next.action) {
    case PointerAction::Press:
      return down.without(next.button);
    case PointerAction::Release:
      return down.with(next.button);
    default:
      return down;
  }
}

RawPointer loss_report(std::uint32_t lost, ButtonSet held) {
  return {.action = PointerAction::Lost, .lost = lost, .held = held};
}

}  // namespace win32
