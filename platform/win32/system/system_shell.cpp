#include "platform/win32/system/system_shell.h"

#include <windows.h>

#include <cwchar>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

constexpr std::wstring_view NO_CURRENT_FOLDER = L"NoDefaultCurrentDirectoryInExePath=";

std::wstring system_folder() {
  wchar_t folder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error(last_error_text("GetSystemDirectory"));
  return {folder, n};
}

struct EnvironmentFree {
  void operator()(wchar_t* strings) const { FreeEnvironmentStringsW(strings); }
};

bool names_no_current_folder(std::wstring_view entry) {
  return entry.size() >= NO_CURRENT_FOLDER.size() &&
         _wcsnicmp(entry.data(), NO_CURRENT_FOLDER.data(), NO_CURRENT_FOLDER.size()) == 0;
}

// The program's environment block, with NoDefaultCurrentDirectoryInExePath set whatever it
// said: the shell then looks for a program on the search path only.
std::wstring shell_environment() {
  const std::unique_ptr<wchar_t, EnvironmentFree> strings(GetEnvironmentStringsW());
  if (!strings) throw std::runtime_error(last_error_text("GetEnvironmentStrings"));
  std::wstring block;
  for (const wchar_t* entry = strings.get(); *entry; entry += std::wcslen(entry) + 1) {
    if (names_no_current_folder(entry)) continue;
    block.append(entry).push_back(L'\0');
  }
  block.append(NO_CURRENT_FOLDER).append(L"1").push_back(L'\0');
  block.push_back(L'\0');  // the end of the block
  return block;
}

}  // namespace

void run_in_system_shell(std::string_view program, std::string_view arguments) {
  if (program.empty() || program.find_first_of("\\/:\"") != std::string_view::npos) {
    throw std::invalid_argument("not a file name of the system folder: " + std::string(program));
  }
  const std::wstring folder = system_folder();
  const std::wstring shell = folder + L"\\cmd.exe";
  // The shell takes away the outer quotes of what follows /c and runs the rest as it stands.
  std::wstring line = L"\"" + shell + L"\" /d /c \"\"" + folder + L"\\" + to_wide(program) +
                      L"\" " + to_wide(arguments) + L"\"";
  std::wstring environment = shell_environment();
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(shell.c_str(), line.data(), nullptr, nullptr, FALSE,
                      CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT, environment.data(),
                      folder.c_str(), &si, &pi)) {
    throw std::runtime_error(last_error_text("CreateProcess"));
  }
  UniqueHandle process(pi.hProcess);
  UniqueHandle thread(pi.hThread);
  // Handed over: what the command does from here, its exit status included, is its own.
  WaitForSingleObject(process.get(), INFINITE);
}

}  // namespace win32
