#include "platform/win32/clock/timer_resolution.h"

#include <windows.h>
// timeapi.h needs the types of windows.h.
#include <timeapi.h>

namespace win32 {

TimerResolution::TimerResolution(bool needed) {
  active_ = needed && timeBeginPeriod(1) == TIMERR_NOERROR;
}

TimerResolution::~TimerResolution() {
  if (active_) timeEndPeriod(1);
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
