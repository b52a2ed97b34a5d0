#include "platform/win32/hooks/keyboard_hook_state.h"

#include <bitset>

#include "platform/win32/hooks/modifier_keys.h"
#include "platform/win32/injected_tag.h"

namespace win32 {

namespace {

// The system's asynchronous key state. Read in a hook procedure, a key's own state is as it was
// before the event the procedure is deciding.
struct AsyncKeyState final : platform::SystemKeys {
  platform::ModifierKeys modifier_keys() const override { return modifier_keys_down(); }
  bool key_down(platform::KeyCode key) const override {
    return (GetAsyncKeyState(key) & 0x8000) != 0;
  }
};

const AsyncKeyState SYSTEM_KEYS{};

}  // namespace

void KeyboardHookState::resume() {
  std::bitset<256> down;
  for (int vk = 1; vk < 256; ++vk) {
    if (modifier_slot(static_cast<UINT>(vk)) < 0 && (GetAsyncKeyState(vk) & 0x8000)) down.set(vk);
  }
  gate.resume(down, modifier_keys_down());
}

platform::KeyGate::Verdict KeyboardHookState::on_event(const KBDLLHOOKSTRUCT& event) {
  if (event.vkCode > 255 || event.dwExtraInfo == INJECTED_TAG) return {};
  const bool down = (event.flags & LLKHF_UP) == 0;
  const int slot = modifier_slot(event.vkCode);
  const platform::KeyGate::Verdict verdict =
      slot >= 0 ? gate.on_modifier(static_cast<std::size_t>(slot), down)
                : gate.on_key(static_cast<platform::KeyCode>(event.vkCode), down, event.time,
                              SYSTEM_KEYS);
  if (queue->wanted(event.vkCode)) {
    queue->push({.virtual_key = event.vkCode,
                 .down = down,
                 .captured = verdict.captured,
                 .repeat = verdict.repeat,
                 .modifiers = verdict.held});
  }
  return verdict;
}

}  // namespace win32
