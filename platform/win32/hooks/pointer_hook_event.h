#pragma once

#include <windows.h>

#include <optional>

#include "platform/win32/hooks/raw_pointer_queue.h"

namespace win32 {

// What the low-level pointer hook passes on from one of its messages: moves, every button's
// presses and releases, and wheel turns, at the hook's physical screen pixels. Input the program
// injected itself is nothing.
std::optional<RawPointer> pointer_hook_event(WPARAM message, const MSLLHOOKSTRUCT& event);

}  // namespace win32
