#include "platform/win32/clock/short_sleep.h"

#include <windows.h>

#include "platform/win32/clock/timer_resolution.h"
#include "platform/win32/clock/wait_timer.h"

namespace win32 {

namespace {

using DelayExecution = LONG(NTAPI*)(BOOLEAN alertable, PLARGE_INTEGER interval);

// Under Wine a timer's wait goes to the wine server, which ends it on its own millisecond
// tick; NtDelayExecution sleeps in the process itself, to the microsecond. On Windows the
// opposite holds: NtDelayExecution keeps to the system tick (1 to 15.6 ms), while the
// high-resolution timer is fine. So: the in-process sleep under Wine, the timer elsewhere.
DelayExecution in_process_sleep() {
  static const DelayExecution FOUND = [] {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (!ntdll || !GetProcAddress(ntdll, "wine_get_version")) return DelayExecution{nullptr};
    return reinterpret_cast<DelayExecution>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDelayExecution")));
  }();
  return FOUND;
}

}  // namespace

void short_sleep(double seconds) {
  if (const DelayExecution sleep = in_process_sleep()) {
    LARGE_INTEGER interval;
    interval.QuadPart = -static_cast<LONGLONG>(seconds * 1e7);  // relative, in 100 ns units
    sleep(FALSE, &interval);
    return;
  }
  WaitTimer& timer = WaitTimer::of_this_thread();
  const TimerResolution resolution(!timer.high_resolution());
  timer.start(seconds);
  WaitForSingleObject(timer.handle(), INFINITE);
}

RaisedPriority::RaisedPriority() : previous_(GetThreadPriority(GetCurrentThread())) {
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
}

RaisedPriority::~RaisedPriority() {
  if (previous_ != THREAD_PRIORITY_ERROR_RETURN) SetThreadPriority(GetCurrentThread(), previous_);
}

}  // namespace win32
