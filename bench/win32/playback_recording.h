#pragma once
// The recording the playback fidelity benchmark replays, and what each of its events should
// cause at the receiver, with its due time.
#include <vector>

#include "bench/win32/playback_stamps.h"
#include "macro/playback_repeat.h"
#include "macro/recorded_event.h"

namespace bench {

// MOVES moves at 100 Hz over the receiver, consecutive ones on different pixels, with a drag of
// 30 moves every 200, by each button in turn, and a wheel turn every 50 moves where the pointer
// is.
inline std::vector<macro::RecordedEvent> recording(int moves) {
  using macro::RecordedEvent;
  std::vector<RecordedEvent> events;
  platform::ButtonSet down;
  platform::MouseButton button = platform::MouseButton::Left;
  for (int i = 0; i < moves; ++i) {
    const double t = 50.0 + i * 0.01;
    const int x = 150 + (i * 7) % 900;
    const int y = 150 + (i * 3) % 500;
    if (i % 200 == 100) {
      button = platform::MOUSE_BUTTONS[(i / 200) % 5];
      events.push_back(RecordedEvent::click(x, y, t, true, button));
      down = {button};
    }
    if (!down.empty() && i % 200 == 130) {
      events.push_back(RecordedEvent::click(x, y, t, false, button));
      down = {};
    }
    events.push_back(RecordedEvent::move(x, y, t + 0.001, down));
    if (i % 50 == 25) {
      const int turn = i / 50;
      const auto axis = turn % 2 ? platform::WheelAxis::Horizontal : platform::WheelAxis::Vertical;
      events.push_back(RecordedEvent::wheel(x, y, t + 0.005, axis, (turn % 3 ? -120 : 240)));
    }
  }
  if (!down.empty()) {
    events.push_back(RecordedEvent::click(1050, 650, 50.0 + moves * 0.01, false, button));
  }
  return events;
}

// What each event should have caused: its move (and press, release or wheel turn), with its
// due time.
struct Expected {
  Kind kind;
  int x, y;
  double due;     // ms after the playback's start
  int which = 0;  // as in Stamp
  int pass = 0;   // of a playback repeated, counting from 0
};

// The events of `passes` passes at `speed`, each pass beginning as the last one's last event is
// due, as the player lays them end to end.
inline std::vector<Expected> expected_of(const std::vector<macro::RecordedEvent>& events,
                                         double speed, int passes = 1) {
  std::vector<Expected> out;
  const double first = events.front().time;
  const double span = macro::pass_seconds(first, events.back().time);
  for (int pass = 0; pass < passes; ++pass) {
    for (const auto& e : events) {
      const double due = (pass * span + (e.time - first)) / speed * 1000.0;
      out.push_back({Kind::Move, e.x, e.y, due, 0, pass});
      if (e.type == macro::EventKind::Click) {
        out.push_back({e.pressed ? Kind::Press : Kind::Release, e.x, e.y, due,
                       static_cast<int>(e.button), pass});
      }
      if (e.type == macro::EventKind::Wheel) {
        out.push_back({Kind::Wheel, e.x, e.y, due,
                       e.delta + (e.axis == platform::WheelAxis::Horizontal ? HORIZONTAL : 0),
                       pass});
      }
    }
  }
  return out;
}

}  // namespace bench
