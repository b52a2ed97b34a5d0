#pragma once
// The common controls v6 and the theme, as the program has them: through motrelle.exe's own
// manifest, beside the running exe.
#include <windows.h>

#include <string>

#include "bench/win32/beside_me.h"

namespace bench {

// Activates the manifest and initialises the common controls; false when either fails.
inline bool use_program_manifest() {
  const std::wstring exe = beside_me(L"motrelle.exe");
  ACTCTXW context{};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = exe.c_str();
  context.lpResourceName = MAKEINTRESOURCEW(1);
  HANDLE made = CreateActCtxW(&context);
  ULONG_PTR cookie = 0;
  const bool active = made != INVALID_HANDLE_VALUE && ActivateActCtx(made, &cookie);
  struct Controls {
    DWORD size, classes;
  };
  using Init = BOOL(WINAPI*)(const Controls*);
  const Controls controls{sizeof(Controls), 0x0000FFFF};
  HMODULE comctl = LoadLibraryW(L"comctl32.dll");
  auto init = comctl ? reinterpret_cast<Init>(
                           reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")))
                     : nullptr;
  return active && init && init(&controls);
}

}  // namespace bench
