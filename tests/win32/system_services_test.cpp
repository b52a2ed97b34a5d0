#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/factories.h"

// The command shell of the system services, with harmless commands only: no test may lock, log
// off, shut down, suspend or hibernate the machine.
namespace {

std::string temp_file(const char* name) {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + name;
}

bool exists(const std::string& path) {
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Restores an environment variable when it goes.
class EnvironmentChange {
 public:
  EnvironmentChange(const char* name, const char* value) : name_(name) {
    char old[4096];
    const DWORD n = GetEnvironmentVariableA(name, old, sizeof old);
    had_ = n > 0 && n < sizeof old;
    if (had_) old_.assign(old, n);
    SetEnvironmentVariableA(name, value);
  }
  ~EnvironmentChange() { SetEnvironmentVariableA(name_, had_ ? old_.c_str() : nullptr); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

// The shell is the system folder's, whatever the search path and ComSpec say, and the call
// returns once the command has run; a failing command is no error.
TEST(SystemServices, CommandsRunThroughTheSystemShellAndAreWaitedFor) {
  const auto system = win32::make_system_services();
  const std::string marker = temp_file("motrelle-command-ran.txt");
  DeleteFileA(marker.c_str());
  {
    const EnvironmentChange path("PATH", "C:\\nowhere");
    const EnvironmentChange comspec("ComSpec", "C:\\nowhere\\shell.exe");
    system->run_command("echo ran> \"" + marker + "\"");
  }
  EXPECT_TRUE(exists(marker));
  DeleteFileA(marker.c_str());
  EXPECT_NO_THROW(system->run_command("exit 3"));
}

}  // namespace
