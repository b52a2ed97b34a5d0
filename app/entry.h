#pragma once

#include "platform/platform.h"

namespace app {

// Ends the process with status 1, after an "Error" box, when the system is not Windows.
void check_windows_compatibility(platform::Platform& platform);

// The whole program: checks the system, switches on the click fail-safe, builds the application
// and runs it. Returns the exit status.
int motrelle_main(platform::Platform& platform);

}  // namespace app
