#include "macro/playback_timing.h"

#include "ui/toolkit/assert.h"

namespace macro {

double due_seconds(double event_time, double start_time, double speed) {
  MOTRELLE_ASSERT(speed > 0);
  return (event_time - start_time) / speed;
}

double wait_seconds(double due, double elapsed) { return due > elapsed ? due - elapsed : 0.0; }

}  // namespace macro
