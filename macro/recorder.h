#pragma once

class AutoClickerGUI;

namespace macro {

// At the program's end: a recording still going stops, and its listener's thread is joined,
// before the hooks it stands on go.
void end_recording(AutoClickerGUI& app);

}  // namespace macro
