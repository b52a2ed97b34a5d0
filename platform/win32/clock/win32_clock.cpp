#include "platform/win32/clock/win32_clock.h"

#include <algorithm>
#include <stdexcept>

#include "platform/win32/clock/short_sleep.h"
#include "platform/win32/clock/timer_resolution.h"
#include "platform/win32/clock/wait_timer.h"
#include "platform/win32/factories.h"
#include "platform/win32/wide.h"

namespace win32 {

void Win32StopSignal::set() {
  const std::lock_guard lock(mutex_);
  set_.store(true);
  if (event_) SetEvent(event_.get());
}

void Win32StopSignal::reset() {
  const std::lock_guard lock(mutex_);
  if (event_) ResetEvent(event_.get());
  set_.store(false);
}

HANDLE Win32StopSignal::event() {
  const std::lock_guard lock(mutex_);
  if (!event_) {
    event_.reset(CreateEventW(nullptr, TRUE, set_.load(), nullptr));
    if (!event_) throw std::runtime_error(last_error_text("CreateEvent"));
  }
  return event_.get();
}

Win32Clock::Win32Clock() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  ticks_per_second_ = static_cast<double>(frequency.QuadPart);
}

double Win32Clock::now() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / ticks_per_second_;
}

std::unique_ptr<platform::StopSignal> Win32Clock::make_stop_signal() {
  return std::make_unique<Win32StopSignal>();
}

bool Win32Clock::wait(double seconds, platform::StopSignal& stop) {
  return wait_and_prepare(seconds, stop, {});
}

bool Win32Clock::wait_and_prepare(double seconds, platform::StopSignal& stop,
                                  const std::function<void()>& prepare) {
  auto& signal = platform::own_stop_signal<Win32StopSignal>(stop);
  if (signal.is_set()) return false;
  if (seconds > UNTIL_STOPPED_SECONDS) {  // also infinity; NaN and negatives fall through as 0
    WaitForSingleObject(signal.event(), INFINITE);
    return false;
  }
  const double end = now() + (seconds > 0 ? seconds : 0);
  // The timer brings the wait close to its end, costing nothing however long the wait is.
  for (double left = end - now(); left > FINISH_SECONDS; left = end - now()) {
    if (!wait_on_timer(left - FINISH_SECONDS, signal)) return false;
  }
  return finish(end, signal, prepare);
}

// The last stretch, at a raised priority: what is to be prepared, then short sleeps that look at
// the stop flag between them, then a spin on the counter to the end.
bool Win32Clock::finish(double end, const Win32StopSignal& stop,
                        const std::function<void()>& prepare) {
  const RaisedPriority raised;
  if (prepare) {
    if (stop.is_set()) return false;
    prepare();
  }
  for (double left = end - now(); left > SPIN_SECONDS; left = end - now()) {
    if (stop.is_set()) return false;
    short_sleep(std::min(left - SPIN_SECONDS, SLEEP_SECONDS));
  }
  while (now() < end) {
    if (stop.is_set()) return false;
    YieldProcessor();
  }
  return !stop.is_set();
}

Win32Clock::Stretch Win32Clock::timer_stretch(double seconds, bool high_resolution) {
  // At most an hour, so that the due time always fits.
  constexpr double MAX_STRETCH_SECONDS = 3600.0;
  if (seconds > MAX_STRETCH_SECONDS) return {MAX_STRETCH_SECONDS, false};
  if (high_resolution) return {seconds, false};
  if (seconds > COARSE_SECONDS) return {seconds - COARSE_SECONDS, false};
  return {seconds, true};
}

// One stretch on this thread's timer.
bool Win32Clock::wait_on_timer(double seconds, Win32StopSignal& stop) {
  WaitTimer& timer = WaitTimer::of_this_thread();
  const Stretch stretch = timer_stretch(seconds, timer.high_resolution());
  const TimerResolution resolution(stretch.fine_system_timer);
  timer.start(stretch.seconds);
  const HANDLE handles[] = {stop.event(), timer.handle()};
  const DWORD woke = WaitForMultipleObjects(2, handles, FALSE, INFINITE);
  if (woke == WAIT_FAILED) throw std::runtime_error(last_error_text("waiting between clicks"));
  return woke != WAIT_OBJECT_0;
}

std::unique_ptr<platform::Clock> make_clock() {
  ignore_timer_throttling();
  return std::make_unique<Win32Clock>();
}

}  // namespace win32
