#pragma once

#include <memory>

namespace platform {

// A stop state that ends a wait at once. Any thread.
class StopSignal {
 public:
  virtual ~StopSignal() = default;
  virtual void set() = 0;
  virtual bool is_set() const = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a steady clock with sub-millisecond resolution; only differences are meaningful.
  virtual double now() = 0;
  virtual std::unique_ptr<StopSignal> make_stop_signal() = 0;
  // Waits `seconds` (any non-negative value, also far beyond what the system can wait at once,
  // or infinity) or until `stop` is set. Returns true when the whole time has passed.
  virtual bool wait(double seconds, StopSignal& stop) = 0;
};

}  // namespace platform
