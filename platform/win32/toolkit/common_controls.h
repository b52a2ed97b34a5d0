#pragma once

// commctrl.h needs the types of windows.h declared first.
// clang-format off
#include <windows.h>
#include <commctrl.h>
// clang-format on
