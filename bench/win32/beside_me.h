#pragma once
// The path of a file in the folder of the running exe.
#include <windows.h>

#include <string>

namespace bench {

inline std::wstring beside_me(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring dir(path);
  dir.resize(dir.find_last_of(L"\\/") + 1);
  return dir + name;
}

}  // namespace bench
