#pragma once

#include <string_view>

namespace win32 {

// Runs a fixed command line through the system folder's command shell and waits for it; throws
// std::runtime_error when the shell can't be started. The shell starts in the system folder
// with NoDefaultCurrentDirectoryInExePath set, so the programs the line names are the system's:
// one of the same name left in the program's own working folder (a downloads folder, say) is
// never found first.
void run_in_system_shell(std::string_view command_line);

}  // namespace win32
