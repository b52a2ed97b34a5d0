#pragma once

#include "platform/platform.h"

namespace app {

// The whole program: checks the system, switches on the click fail-safe, builds the application
// and runs it. Returns the exit status.
int motrelle_main(platform::Platform& platform);

}  // namespace app
