#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <vector>

#include "platform/win32/handles.h"
#include "ui/toolkit/widget.h"

// What the backend keeps for each widget beside the model: the real window and its state.
namespace win32 {

class WidgetPeer : public ui::Peer {
 public:
  bool hover = false;  // a button with the mouse over it
  bool quiet = false;  // the program is setting the text: no change from the user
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
  POINT known_position{};              // outer position last seen, in 96-DPI pixels
  bool shown = false;
  bool show_after_layout = false;
  bool focus_when_shown = false;
  bool main = false;
};

}  // namespace win32
