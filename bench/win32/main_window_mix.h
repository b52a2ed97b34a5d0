#pragma once
// The child windows of motrelle.exe's main window by class, as the benchmarks make them again:
// its frames (a window class of the benchmark's own in their place), labels, entries, buttons
// drawn by the program, radio buttons and check boxes, and two drop-down lists, whose edits make
// the 48 windows the main window has.
#include <windows.h>

namespace bench {

struct ChildKind {
  const wchar_t* window_class;  // nullptr: the frame class the caller names
  DWORD style;
  int count;
};

inline constexpr ChildKind MAIN_WINDOW_MIX[] = {
    {nullptr, WS_CLIPCHILDREN, 15},
    {L"Static", SS_CENTER | SS_CENTERIMAGE | SS_NOPREFIX, 14},
    {L"Edit", ES_AUTOHSCROLL | WS_TABSTOP, 7},
    {L"Button", BS_OWNERDRAW | WS_TABSTOP, 4},
    {L"Button", BS_RADIOBUTTON | WS_TABSTOP, 4},
    {L"ComboBox", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 2}};

}  // namespace bench
