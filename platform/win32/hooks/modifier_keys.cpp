#include "platform/win32/hooks/modifier_keys.h"

namespace win32 {

std::uint16_t modifier_keys_down() {
  std::uint16_t down = 0;
  for (std::size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
    if (GetAsyncKeyState(static_cast<int>(MODIFIER_KEYS[i])) & 0x8000) down |= 1U << i;
  }
  return down;
}

}  // namespace win32
