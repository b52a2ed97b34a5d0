#include "macro/recorded_time.h"

namespace macro {

double stored_time(RecordingTimeline& timeline, double now, bool keep_pauses) {
  double time = now - timeline.left_out;
  if (!keep_pauses && timeline.last_stored) {
    time = *timeline.last_stored + EVENT_SPACING;
    timeline.left_out = now - time;
  }
  timeline.last_stored = time;
  return time;
}

}  // namespace macro
