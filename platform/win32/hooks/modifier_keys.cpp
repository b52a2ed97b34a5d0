#include "platform/win32/hooks/modifier_keys.h"

namespace win32 {

// The side-less code of a modifier reads as down whenever one of its sides is, but the hook
// reports that side's release under the side's own code only: taken from the state, a side-less
// code would stay down for good after the release. It counts only while neither side does.
platform::ModifierKeys modifier_keys_down() {
  platform::ModifierKeys down = 0;
  for (std::size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
    if (GetAsyncKeyState(static_cast<int>(MODIFIER_KEYS[i])) & 0x8000) down |= 1U << i;
  }
  // In MODIFIER_KEYS each side-less code follows its two sides.
  for (const std::size_t sideless : {2U, 5U, 8U}) {
    if (down & (0b11U << (sideless - 2))) down &= static_cast<std::uint16_t>(~(1U << sideless));
  }
  return down;
}

}  // namespace win32
