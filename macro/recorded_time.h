#pragma once

#include <optional>

namespace macro {

// Where a recording stands on its own time line: the time the last event was stored with, and
// how much waiting has been left out of it so far.
struct RecordingTimeline {
  std::optional<double> last_stored;
  double left_out = 0.0;
};

// The spacing of events stored while pauses are not kept, in seconds.
inline constexpr double EVENT_SPACING = 0.01;

// The time an event handled at clock reading `now` is stored with. Pauses kept (Delay on): the
// reading less what has been left out before. Not kept: 10 ms after the event before it (the
// first at its reading), and the pause it stood for is left out from then on. So a recording
// that switches between the two stays in order, and a replay keeps the shape of the actions.
double stored_time(RecordingTimeline& timeline, double now, bool keep_pauses);

}  // namespace macro
