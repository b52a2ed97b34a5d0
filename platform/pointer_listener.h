#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/mouse_buttons.h"
#include "platform/wheel.h"

namespace platform {

// Positions are screen pixels. A callback left empty is not called.
struct PointerCallbacks {
  std::function<void(int x, int y)> on_move;
  std::function<void(int x, int y, MouseButton button, bool pressed)> on_click;
  // A turn of the wheel by `delta` (platform/wheel.h), the pointer at (x, y).
  std::function<void(int x, int y, WheelAxis axis, int delta)> on_wheel;
  // The listener fell behind and dropped `lost` events (never none) just before the event
  // delivered next; `held` are the buttons the system has down at that next event, before it
  // acts: a release among the dropped events is known by its button missing here.
  std::function<void(std::uint64_t lost, ButtonSet held)> on_lost;
};

// A running global pointer listener.
class PointerListener {
 public:
  // Stops it and waits for its thread to end; never from one of its own callbacks.
  virtual ~PointerListener() = default;
  // Ends the listening and returns at once, without waiting for the listener's thread: events
  // not yet handed to a callback are dropped, but a callback already under way may still be
  // finishing after it has returned. Stops this listener only; calling it again does nothing.
  virtual void stop() = 0;
};

class PointerListenerFactory {
 public:
  virtual ~PointerListenerFactory() = default;
  // Starts listening at once. The callbacks run on the listener's own thread, one at a time, in
  // the order of the events: moves, every button's presses and releases, and wheel turns; never
  // input the program injects itself. Events it could not keep up with are never dropped
  // without a word: on_lost says how many went, before the next event.
  // Throws std::runtime_error with the reason when the system won't let the program listen.
  virtual std::unique_ptr<PointerListener> start(PointerCallbacks callbacks) = 0;
};

}  // namespace platform
