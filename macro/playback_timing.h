#pragma once

// When each recorded event of a playback is due. Times are clock seconds; only differences count.
namespace macro {

// Where a playback stands against its recording: `elapsed` seconds into the playback it had
// played the recording up to `recorded`, and it goes on at `speed` (a factor above zero). Every
// due time is measured from this one point, never from the event before, so lateness in one
// step does not add up over the playback.
struct PlaybackAnchor {
  double recorded = 0.0;
  double elapsed = 0.0;
  double speed = 1.0;
};

// The anchor after the speed changes to `speed`, `elapsed` seconds into the playback: the
// recorded time played until then is kept, and only what is left is scaled by the new speed.
PlaybackAnchor change_speed(const PlaybackAnchor& anchor, double elapsed, double speed);

// Seconds after the playback's start at which the event recorded at `event_time` is due.
double due_seconds(const PlaybackAnchor& anchor, double event_time);

// How long to wait for an event due at `due`, `elapsed` seconds into the playback: nothing once
// it is due.
double wait_seconds(double due, double elapsed);

}  // namespace macro
