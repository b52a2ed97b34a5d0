#include "macro/playback_timing.h"

#include <algorithm>

#include "ui/toolkit/assert.h"

namespace macro {

PlaybackAnchor change_speed(const PlaybackAnchor& anchor, double elapsed, double speed) {
  MOTRELLE_ASSERT(speed > 0);
  // The playback's own time never runs backwards, whatever the caller read.
  const double at = std::max(elapsed, anchor.elapsed);
  return {anchor.recorded + (at - anchor.elapsed) * anchor.speed, at, speed};
}

double due_seconds(const PlaybackAnchor& anchor, double event_time) {
  MOTRELLE_ASSERT(anchor.speed > 0);
  return anchor.elapsed + (event_time - anchor.recorded) / anchor.speed;
}

double wait_seconds(double due, double elapsed) { return due > elapsed ? due - elapsed : 0.0; }

}  // namespace macro
