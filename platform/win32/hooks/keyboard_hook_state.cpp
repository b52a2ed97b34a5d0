#include "platform/win32/hooks/keyboard_hook_state.h"

#include <bitset>

#include "platform/win32/hooks/modifier_keys.h"
#include "platform/win32/injected_tag.h"

namespace win32 {

void KeyboardHookState::resume() {
  modifiers_down = modifier_keys_down();
  std::bitset<256> down;
  for (int vk = 1; vk < 256; ++vk) {
    if (modifier_slot(static_cast<UINT>(vk)) < 0 && (GetAsyncKeyState(vk) & 0x8000)) down.set(vk);
  }
  gate.resume(down);
}

bool KeyboardHookState::on_event(const KBDLLHOOKSTRUCT& event) {
  if (event.vkCode > 255) return false;
  if (event.dwExtraInfo == INJECTED_TAG) {
    note_injected(event);
    return false;
  }
  const bool down = (event.flags & LLKHF_UP) == 0;
  const int slot = modifier_slot(event.vkCode);
  if (slot >= 0) {
    const auto bit = static_cast<std::uint16_t>(1U << slot);
    modifiers_down = down ? (modifiers_down | bit) : (modifiers_down & ~bit);
  }
  const platform::ModifierBits held = held_modifiers(modifiers_down);
  platform::KeyGate::Verdict verdict;
  if (slot < 0) verdict = gate.on_key(static_cast<platform::KeyCode>(event.vkCode), down, held);
  if (queue->wanted(event.vkCode)) {
    queue->push({.virtual_key = event.vkCode,
                 .down = down,
                 .captured = verdict.captured,
                 .cover = verdict.cover,
                 .modifiers = held});
  }
  return verdict.consume;
}

// Our own injected press of a hotkey's chord passes, and the system then reports it as the
// hotkey's: that report is to be ignored.
void KeyboardHookState::note_injected(const KBDLLHOOKSTRUCT& event) {
  if ((event.flags & LLKHF_UP) != 0 || modifier_slot(event.vkCode) >= 0) return;
  const auto index = gate.chord_index(static_cast<platform::KeyCode>(event.vkCode),
                                      held_modifiers(modifiers_down));
  if (index) ++injected_presses_[*index];
}

bool KeyboardHookState::passed_press(std::size_t index) {
  if (index >= injected_presses_.size() || injected_presses_[index] == 0) return false;
  --injected_presses_[index];
  return true;
}

}  // namespace win32
