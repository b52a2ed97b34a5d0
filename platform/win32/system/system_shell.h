#pragma once

#include <string_view>

namespace win32 {

// Runs the system folder's `program` (a bare file name) with fixed `arguments` through the system
// folder's command shell, and waits for it; throws std::runtime_error when the shell can't be
// started. The shell and the program are named by their full paths, so neither is looked for
// anywhere: no program of the same name elsewhere (in the program's working folder, a downloads
// folder say, or in a folder ahead of the system's on the search path) is ever the one that
// runs, and the shell runs no AutoRun commands (/d). The shell starts in the system folder, so
// nothing in the arguments (rundll32's powrprof.dll) is taken from the program's working folder,
// and with NoDefaultCurrentDirectoryInExePath set for whatever the command starts in its turn.
void run_in_system_shell(std::string_view program, std::string_view arguments);

}  // namespace win32
