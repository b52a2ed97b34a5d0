#pragma once

#include <windows.h>

#include <optional>

#include "platform/win32/hooks/raw_pointer_queue.h"

namespace win32 {

// What the low-level pointer hook passes on from one of its messages: moves and button presses
// and releases, at the hook's physical screen pixels. Wheel turns, and input the program injected
// itself, are nothing.
std::optional<RawPointer> pointer_hook_event(WPARAM message, const MSLLHOOKSTRUCT& event);

}  // namespace win32
