#pragma once

#include <cstdint>

#include "platform/mouse_buttons.h"
#include "platform/win32/hooks/raw_pointer.h"

namespace win32 {

// What the pointer hook knows of the events its full queue dropped: how many, and the buttons
// the system has down once they are past, which tells a release among them.

// The buttons down now, as the system's asynchronous state has them, named as the hook's
// messages name them (hook thread, after a loss only).
platform::ButtonSet system_buttons_down();

// The asynchronous state names the physical buttons; the messages name the primary and the
// secondary one, which are the physical right and left while the user has them swapped.
platform::ButtonSet named_as_messages(platform::ButtonSet physical, bool swapped);

// The buttons down just before `next`, from `down` read while the hook handles it: whether the
// system has applied `next` yet or not, its own button is taken as it was before it.
platform::ButtonSet down_before(platform::ButtonSet down, const RawPointer& next);

// The report of `lost` dropped events, the buttons `held` after them.
RawPointer loss_report(std::uint32_t lost, platform::ButtonSet held);

}  // namespace win32
