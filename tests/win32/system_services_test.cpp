#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// Sets the AutoRun commands that the command shell is told to run for this user, while it
// lives; the value it replaces comes back.
class UserAutoRun {
 public:
  explicit UserAutoRun(const std::string& commands) {
    RegCreateKeyExA(HKEY_CURRENT_USER, KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr);
    char old[4096];
    DWORD size = sizeof old;
    had_ = RegQueryValueExA(key_, "AutoRun", nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                            &size) == ERROR_SUCCESS;
    if (had_) old_.assign(old, size > 0 ? size - 1 : 0);
    set(commands);
  }
  ~UserAutoRun() {
    if (had_) {
      set(old_);
    } else {
      RegDeleteValueA(key_, "AutoRun");
    }
    RegCloseKey(key_);
  }
  UserAutoRun(const UserAutoRun&) = delete;
  UserAutoRun& operator=(const UserAutoRun&) = delete;

 private:
  static constexpr const char* KEY = "Software\\Microsoft\\Command Processor";
  void set(const std::string& commands) {
    RegSetValueExA(key_, "AutoRun", 0, REG_SZ, reinterpret_cast<const BYTE*>(commands.c_str()),
                   static_cast<DWORD>(commands.size() + 1));
  }
  HKEY key_ = nullptr;
  bool had_ = false;
  std::string old_;
};

std::string system_folder() {
  char folder[MAX_PATH];
  GetSystemDirectoryA(folder, MAX_PATH);
  return folder;
}

// The shell is the system folder's, whatever the search path and ComSpec say, and the call
// returns once the command has run; a failing command is no error, and a program named by
// anything but its file name is never started.
TEST(SystemServices, CommandsRunThroughTheSystemShellAndAreWaitedFor) {
  const auto system = win32::make_system_services();
  const std::string marker = temp_file("motrelle-command-ran.txt");
  DeleteFileA(marker.c_str());
  {
    const EnvironmentChange path("PATH", "C:\\nowhere");
    const EnvironmentChange comspec("ComSpec", "C:\\nowhere\\shell.exe");
    system->run_command("hostname.exe", "> \"" + marker + "\"");
  }
  EXPECT_FALSE(contents(marker).empty());
  DeleteFileA(marker.c_str());
  EXPECT_NO_THROW(system->run_command("cmd.exe", "/d /c exit 3"));
  for (const char* program : {"", "..\\hostname.exe", "C:\\hostname.exe", "a/b.exe", "\"x\""}) {
    EXPECT_THROW(system->run_command(program, ""), std::invalid_argument) << program;
  }
}

// Programs named as a command's are left where a shell that looked its programs up would find
// them: in the folder the program was started from (a downloads folder, say), in a folder ahead
// of the system's on the search path; and the user's AutoRun value names commands for the shell.
// The system's own program runs, in the system folder, and nothing else does. Wine's shell
// looks in its current folder first whatever NoDefaultCurrentDirectoryInExePath says, and runs
// no AutoRun commands at all: under Wine a planted program wins only over a shell that starts
// outside the system folder and names its program without the path.
TEST(SystemServices, OnlyTheSystemsOwnProgramRuns) {
  enum class Plant { StartFolder, AheadOnPath, AutoRun };
  const auto system = win32::make_system_services();
  const std::string folder = temp_file("motrelle-planted");
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string planted_ran = temp_file("motrelle-planted-ran.txt");
  const std::string output = temp_file("motrelle-hostname.txt");
  const std::string shell_folder = temp_file("motrelle-shell-folder.txt");
  const std::vector<std::string> plants = {folder + "\\hostname.bat", folder + "\\hostname.cmd"};
  for (const std::string& plant : plants)
    write(plant, "@echo planted> \"" + planted_ran + "\"\r\n");
  char old_path[32768];
  GetEnvironmentVariableA("PATH", old_path, sizeof old_path);
  const struct {
    Plant plant;
    const char* where;
  } cases[] = {{Plant::StartFolder, "the start folder"},
               {Plant::AheadOnPath, "a folder ahead on the search path"},
               {Plant::AutoRun, "the user's AutoRun commands"}};
  const std::string arguments = "> \"" + output + "\" & cd> \"" + shell_folder + "\"";
  for (const auto& c : cases) {
    for (const std::string& path : {planted_ran, output, shell_folder}) DeleteFileA(path.c_str());
    {
      // Elsewhere the program starts in a folder with nothing planted in it.
      const WorkingFolder start(c.plant == Plant::StartFolder ? folder : temp_file(""));
      const EnvironmentChange path(
          "PATH", (c.plant == Plant::AheadOnPath ? folder + ";" + old_path : old_path).c_str());
      const std::unique_ptr<UserAutoRun> autorun(
          c.plant == Plant::AutoRun ? new UserAutoRun("echo planted> \"" + planted_ran + "\"")
                                    : nullptr);
      // Named as a command line names it, without the extension: the planted programs match.
      system->run_command("hostname", arguments);
    }
    EXPECT_FALSE(exists(planted_ran)) << "what was planted in " << c.where << " ran";
    EXPECT_FALSE(contents(output).empty()) << "the system's hostname did not run: " << c.where;
    EXPECT_EQ(_stricmp(contents(shell_folder).c_str(), system_folder().c_str()), 0)
        << contents(shell_folder) << " is not " << system_folder();
  }
  for (const std::string& path : plants) DeleteFileA(path.c_str());
  for (const std::string& path : {planted_ran, output, shell_folder}) DeleteFileA(path.c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
