#include "platform/headless/fake_clock.h"

#include <cmath>
#include <stdexcept>

namespace headless {

// Its flag is guarded by the clock's mutex, so set() can wake the waits of that clock.
class FakeClock::Stop : public platform::StopSignal {
 public:
  explicit Stop(FakeClock& clock) : clock_(clock) {}
  void set() override {
    std::lock_guard lock(clock_.mutex_);
    set_ = true;
    clock_.changed_.notify_all();
  }
  bool is_set() const override {
    std::lock_guard lock(clock_.mutex_);
    return set_;
  }
  void reset() override {
    std::lock_guard lock(clock_.mutex_);
    set_ = false;
  }
  bool set_locked() const { return set_; }
  bool made_by(const FakeClock& clock) const { return &clock_ == &clock; }

 private:
  FakeClock& clock_;
  bool set_ = false;
};

double FakeClock::now() {
  std::lock_guard lock(mutex_);
  return now_;
}

std::unique_ptr<platform::StopSignal> FakeClock::make_stop_signal() {
  return std::make_unique<Stop>(*this);
}

bool FakeClock::wait(double seconds, platform::StopSignal& stop) {
  auto& own = platform::own_stop_signal<Stop>(stop);
  // Its flag is guarded by its own clock's mutex, not this one's.
  if (!own.made_by(*this)) throw std::logic_error("a stop signal made by another clock");
  std::unique_lock lock(mutex_);
  waits_.push_back(seconds);
  if (own.set_locked()) return false;
  if (!(seconds > 0)) return true;  // zero, negative or not a number: no wait, as on Windows
  if (auto_advance_ && std::isfinite(seconds)) {
    now_ += seconds;
    changed_.notify_all();
    return true;
  }
  const double end = now_ + seconds;
  ++waiters_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return (own.set_locked() && !hold_stopped_) || now_ >= end; });
  --waiters_;
  changed_.notify_all();
  return !own.set_locked();
}

void FakeClock::set_auto_advance(bool on) {
  std::lock_guard lock(mutex_);
  auto_advance_ = on;
}

void FakeClock::hold_stopped_waits(bool on) {
  std::lock_guard lock(mutex_);
  hold_stopped_ = on;
  changed_.notify_all();
}

void FakeClock::advance(double seconds) {
  std::lock_guard lock(mutex_);
  now_ += seconds;
  changed_.notify_all();
}

bool FakeClock::wait_for_waiters(int count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return waiters_ >= count; });
}

int FakeClock::waiters() const {
  std::lock_guard lock(mutex_);
  return waiters_;
}

std::vector<double> FakeClock::waits() const {
  std::lock_guard lock(mutex_);
  return waits_;
}

}  // namespace headless
