#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "ui/toolkit/widget.h"

// What the backend keeps for each widget beside the model: the real window and its state.
namespace win32 {

class WidgetPeer : public ui::Peer {
 public:
  bool hover = false;  // a button with the mouse over it
  // While lit: whether the button is looking where the pointer is, and what it saw last.
  struct HoverWatch {
    bool on = false;
    POINT seen{};
    int still = 0;  // looks in a row that found the pointer where it was
  } hover_watch;
  bool quiet = false;        // the program is setting the text: no change from the user
  std::wstring placeholder;  // an entry's hint, drawn while it is empty
  // Runs when something other than the program set the control's text (WM_SETTEXT and the like).
  std::function<void()> text_set;
  // Last, so that it goes first: messages sent while the window dies still find the flags.
  UniqueHwnd hwnd;
};

class WindowPeer : public WidgetPeer {
 public:
  WindowPeer() = default;
  WindowPeer(const WindowPeer&) = delete;
  WindowPeer& operator=(const WindowPeer&) = delete;
  // The window goes before the icons and the menu it shows.
  ~WindowPeer() override { hwnd.reset(); }

  UniqueIcon icon_big;
  UniqueIcon icon_small;
  UniqueMenu menu;
  std::map<UINT, std::function<void()>> menu_commands;
  std::vector<HWND> disabled_by_grab;  // windows this one's input grab switched off
  std::vector<HWND> minimized_with;    // of those, the ones minimised along with this one
  POINT known_position{};              // outer position last seen, in 96-DPI pixels
  HWND last_focus = nullptr;           // the control that had the focus when it was last active
  bool shown = false;
  bool show_after_layout = false;
  bool focus_when_shown = false;
  bool main = false;
};

}  // namespace win32
