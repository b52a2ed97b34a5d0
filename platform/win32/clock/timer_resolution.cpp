#include "platform/win32/clock/timer_resolution.h"

#include <windows.h>
// timeapi.h needs the types of windows.h.
#include <timeapi.h>

namespace win32 {

namespace {

using PeriodCall = MMRESULT(WINAPI*)(UINT);

struct PeriodCalls {
  PeriodCall begin = nullptr;
  PeriodCall end = nullptr;
};

// winmm is loaded on first need only: only systems without high-resolution timers need it,
// and loading it (with what it brings along) costs every start of the program otherwise.
const PeriodCalls& period_calls() {
  static const PeriodCalls CALLS = [] {
    PeriodCalls found;
    if (HMODULE winmm = LoadLibraryW(L"winmm.dll")) {
      found.begin = reinterpret_cast<PeriodCall>(
          reinterpret_cast<void*>(GetProcAddress(winmm, "timeBeginPeriod")));
      found.end = reinterpret_cast<PeriodCall>(
          reinterpret_cast<void*>(GetProcAddress(winmm, "timeEndPeriod")));
    }
    if (!found.begin || !found.end) found = {};
    return found;
  }();
  return CALLS;
}

}  // namespace

TimerResolution::TimerResolution(bool needed) {
  active_ = needed && period_calls().begin && period_calls().begin(1) == TIMERR_NOERROR;
}

TimerResolution::~TimerResolution() {
  if (active_) period_calls().end(1);
}

void ignore_timer_throttling() {
  PROCESS_POWER_THROTTLING_STATE state{};
  state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
  // Named in the control mask and cleared in the state mask: never throttled in these ways.
  state.ControlMask =
      PROCESS_POWER_THROTTLING_EXECUTION_SPEED | PROCESS_POWER_THROTTLING_IGNORE_TIMER_RESOLUTION;
  state.StateMask = 0;
  SetProcessInformation(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof state);
}

}  // namespace win32
