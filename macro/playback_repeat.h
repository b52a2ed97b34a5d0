#pragma once

#include <atomic>
#include <cstdint>
#include <string>

// How many times a playback replays its recording: once, a set number of times, or until the
// user stops it. Small enough to be read and written whole from any thread.
namespace macro {

enum class RepeatMode : std::uint8_t { Once, Times, UntilStopped };

// Aligned to its size, so that every compiler reads and writes it whole without a lock (clang
// otherwise calls the atomic library, which the static link does not have).
struct alignas(8) PlaybackRepeat {
  RepeatMode mode = RepeatMode::Once;
  std::int32_t times = 1;  // the passes in Times mode, from 1
  bool operator==(const PlaybackRepeat&) const = default;
};
static_assert(std::atomic<PlaybackRepeat>::is_always_lock_free);

// A pass lasts from the recording's first event to its last, and the next begins at once: its
// first event is due when the last one of the pass before was. A recording that takes no time
// (one event, or all at one moment) still takes this long, so a playback repeated until stopped
// waits between its passes instead of sending input as fast as the machine can.
constexpr double MIN_PASS_SECONDS = 0.01;

// The recorded length of one pass of a recording running from `first_time` to `last_time`.
double pass_seconds(double first_time, double last_time);

// Whether another pass follows pass `pass` (counting from 1).
bool another_pass(const PlaybackRepeat& repeat, std::int64_t pass);

// The status line while pass `pass` plays: "Playing recorded actions..." alone when played once,
// followed by " (pass 2 of 5)" or, until stopped, " (pass 7)".
std::string playing_status(const PlaybackRepeat& repeat, std::int64_t pass);

}  // namespace macro
