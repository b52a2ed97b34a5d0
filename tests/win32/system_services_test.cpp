#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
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

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
  return s;
}

void write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Works in `folder` while it lives, as a program started from it does.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) {
    char old[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, old);
    old_ = old;
    SetCurrentDirectoryA(folder.c_str());
  }
  ~WorkingFolder() { SetCurrentDirectoryA(old_.c_str()); }

 private:
  std::string old_;
};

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

// Programs named as a command's, left in the folder the program was started from (a downloads
// folder, say): the system's own program runs, in the system folder.
TEST(SystemServices, AProgramLeftInTheStartFolderIsNeverTheOneThatRuns) {
  const auto system = win32::make_system_services();
  const std::string folder = temp_file("motrelle-start-folder");
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string planted_ran = temp_file("motrelle-planted-ran.txt");
  const std::string output = temp_file("motrelle-hostname.txt");
  const std::string shell_folder = temp_file("motrelle-shell-folder.txt");
  for (const char* name : {"hostname.bat", "hostname.cmd"}) {
    write(folder + "\\" + name, "@echo planted> \"" + planted_ran + "\"\r\n");
  }
  {
    const WorkingFolder start(folder);
    system->run_command("hostname> \"" + output + "\" & cd> \"" + shell_folder + "\"");
  }
  char system_folder[MAX_PATH];
  GetSystemDirectoryA(system_folder, MAX_PATH);
  EXPECT_FALSE(exists(planted_ran)) << "the program left in the start folder ran";
  EXPECT_FALSE(contents(output).empty()) << "the system's hostname did not run";
  EXPECT_EQ(_stricmp(contents(shell_folder).c_str(), system_folder), 0)
      << contents(shell_folder) << " is not " << system_folder;
  for (const std::string& path :
       {planted_ran, output, shell_folder, folder + "\\hostname.bat", folder + "\\hostname.cmd"}) {
    DeleteFileA(path.c_str());
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
