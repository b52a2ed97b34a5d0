#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

// A stop state that ends a wait at once. Any thread.
class StopSignal {
 public:
  virtual ~StopSignal() = default;
  virtual void set() = 0;
  virtual bool is_set() const = 0;
  // Clears it, so that waits last their time again: for a signal that wakes a wait to have it
  // timed anew. A set() after the reset ends the next wait; one made just before it may be
  // cleared with it, so whoever resets looks again at what the signal was set for.
  virtual void reset() = 0;
};

// A clock's wait takes only the stop signals that clock made: their own kind, checked here.
// Another kind is a programming error that fails loudly rather than being read as the wrong type.
template <class Own>
Own& own_stop_signal(StopSignal& stop) {
  auto* own = dynamic_cast<Own*>(&stop);
  if (own == nullptr) throw std::logic_error("a stop signal made by another clock");
  return *own;
}

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock with sub-millisecond resolution; only differences are meaningful.
  virtual double now() = 0;
  [[nodiscard]] virtual std::unique_ptr<StopSignal> make_stop_signal() = 0;
  // Waits `seconds` (any non-negative value, also far beyond what the system can wait at once,
  // or infinity; a negative or NaN wait is none) or until `stop` is set. Returns true when the
  // whole time has passed. `stop` must come from this clock's make_stop_signal(); std::logic_error
  // otherwise.
  virtual bool wait(double seconds, StopSignal& stop) = 0;
  // As wait(), running `prepare` on this thread once shortly before the end (within the wait's
  // last few milliseconds), so that what is due at the end is ready by then and the end waits
  // for nothing but the clock. `prepare` is not run when the stop comes first. By default: the
  // wait, then `prepare`.
  virtual bool wait_and_prepare(double seconds, StopSignal& stop,
                                const std::function<void()>& prepare) {
    if (!wait(seconds, stop)) return false;
    prepare();
    return !stop.is_set();
  }
};

}  // namespace platform
