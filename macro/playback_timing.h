#pragma once

// When each recorded event of a playback is due. Times are clock seconds; only differences count.
namespace macro {

// Seconds after the playback's start at which the event recorded at `event_time` is due, the
// recording having begun at `start_time`, replayed at `speed` (a factor above zero).
double due_seconds(double event_time, double start_time, double speed);

// How long to wait for an event due at `due`, `elapsed` seconds into the playback: nothing once
// it is due. Measured from the playback's start, so lateness never adds up.
double wait_seconds(double due, double elapsed);

}  // namespace macro
