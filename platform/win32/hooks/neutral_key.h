#pragma once

namespace win32 {

// Sends the press and release of a key no keyboard has and no program acts on, tagged as our
// own, to break up a lone press and release of Alt or Windows around a key the hook consumed
// (which the system would take for a tap: a menu or the Start menu opens). Sent from the hook
// procedure as it consumes the key, so it goes into the input stream ahead of whatever the user
// does next. False when the system took none of it; a press taken without its release is
// released again.
bool send_neutral_key() noexcept;

}  // namespace win32
