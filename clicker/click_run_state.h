#pragma once

class AutoClickerGUI;

namespace clicker {

class ClickRun;

// The Start and Stop buttons as `clicking` says, on the interface thread. Every change of a
// run's state ends with this, so whichever change the interface thread serves last shows the
// final state.
void show_run_state(AutoClickerGUI& gui);

// The worker ends its own run (count used up, rate ceiling, failed click): the program's flag
// is cleared only while this run is still the latest one.
void stop_from_worker(AutoClickerGUI& gui, ClickRun& run);

}  // namespace clicker
