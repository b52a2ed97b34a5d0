#include "platform/win32/clock/wait_timer.h"

#include <stdexcept>

#include "platform/win32/wide.h"

namespace win32 {

namespace {

// Not yet in every SDK's headers.
constexpr DWORD HIGH_RESOLUTION_FLAG = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION

HANDLE create_timer(DWORD flags) {
  return CreateWaitableTimerExW(nullptr, nullptr, flags, TIMER_ALL_ACCESS);
}

}  // namespace

WaitTimer& WaitTimer::of_this_thread() {
  thread_local WaitTimer timer;
  return timer;
}

WaitTimer::WaitTimer()
    : timer_(create_timer(CREATE_WAITABLE_TIMER_MANUAL_RESET | HIGH_RESOLUTION_FLAG)) {
  if (!timer_) {
    // Before Windows 10 1803: a plain timer, with the system timer made fine while it runs.
    high_resolution_ = false;
    timer_.reset(create_timer(CREATE_WAITABLE_TIMER_MANUAL_RESET));
  }
  if (!timer_) throw std::runtime_error(last_error_text("CreateWaitableTimerEx"));
}

void WaitTimer::start(double seconds) {
  LARGE_INTEGER due;
  due.QuadPart = -static_cast<LONGLONG>(seconds * 1e7);  // relative, in 100 ns units
  if (due.QuadPart == 0) due.QuadPart = -1;
  if (!SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
    throw std::runtime_error(last_error_text("SetWaitableTimer"));
  }
}

}  // namespace win32
