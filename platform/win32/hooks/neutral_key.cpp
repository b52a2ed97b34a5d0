#include "platform/win32/hooks/neutral_key.h"

#include <windows.h>

#include "platform/win32/injected_tag.h"

namespace win32 {

namespace {

constexpr WORD NEUTRAL_KEY = 0xE8;

INPUT neutral_key(bool down) {
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = NEUTRAL_KEY;
  key.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  key.ki.dwExtraInfo = INJECTED_TAG;
  return key;
}

}  // namespace

bool send_neutral_key() noexcept {
  INPUT keys[2] = {neutral_key(true), neutral_key(false)};
  const UINT sent = SendInput(2, keys, sizeof(INPUT));
  if (sent == 1) SendInput(1, &keys[1], sizeof(INPUT));
  return sent > 0;
}

}  // namespace win32
