#include <algorithm>

#include "platform/win32/toolkit/win32_backend.h"

// The window that holds the grab takes the program's input, so it is the one in front: above
// the windows it disables whenever one of them is restored or activated, minimised together with
// them, and back together with them.
namespace win32 {

WindowPeer* Win32Backend::grab_holder_peer() const {
  ui::Widget* holder = widget_of(grab_holder_);
  return holder ? static_cast<WindowPeer*>(peer_of(*holder)) : nullptr;
}

bool Win32Backend::disabled_by_grab(HWND hwnd) const {
  const WindowPeer* holder = grab_holder_peer();
  if (!holder || hwnd == grab_holder_) return false;
  return std::find(holder->disabled_by_grab.begin(), holder->disabled_by_grab.end(), hwnd) !=
         holder->disabled_by_grab.end();
}

// The holder goes above every window of the program and takes the activation, or a box open over
// it does.
void Win32Backend::bring_grab_to_front() {
  HWND holder = grab_holder_;
  if (!holder || !IsWindow(holder)) return;
  if (IsIconic(holder)) ShowWindow(holder, SW_RESTORE);
  SetWindowPos(holder, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  HWND front = GetLastActivePopup(holder);
  if (!front || !IsWindowVisible(front) || !IsWindowEnabled(front)) front = holder;
  SetForegroundWindow(front);
  SetActiveWindow(front);
}

// A window the grab disables comes back without taking the activation, which is the holder's.
void Win32Backend::restore_under_grab(HWND hwnd) {
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  bring_grab_to_front();
}

// Minimising the holder minimises the windows it disables too, so that none is left on the
// screen that ignores the user with nothing in sight that would answer; restoring it brings
// them back beneath it.
void Win32Backend::on_grab_holder_sized(WindowPeer& holder, WPARAM how) {
  if (how == SIZE_MINIMIZED) {
    for (HWND other : holder.disabled_by_grab) {
      if (IsWindow(other) && IsWindowVisible(other) && !IsIconic(other)) {
        ShowWindow(other, SW_SHOWMINNOACTIVE);
        holder.minimized_with.push_back(other);
      }
    }
    return;
  }
  if (holder.minimized_with.empty()) return;
  const std::vector<HWND> others = std::move(holder.minimized_with);
  holder.minimized_with.clear();
  for (HWND other : others) {
    if (IsWindow(other) && IsIconic(other)) ShowWindow(other, SW_SHOWNOACTIVATE);
  }
  SetWindowPos(holder.hwnd.get(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace win32
