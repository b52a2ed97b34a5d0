#pragma once

#include <windows.h>

#include <memory>

// Keeps a message box the user asked for in the foreground while it opens. A box shown after a
// playback may open while another window is being activated (the main window it restores, or a
// window the playback clicked on), which leaves the box inactive: its title grey, and Return and
// Escape going elsewhere.
namespace win32 {

class BoxForeground {
 public:
  // Interface thread, just before MessageBoxW: gives the owner the foreground and watches for
  // the box of this thread that opens next.
  explicit BoxForeground(HWND owner);
  ~BoxForeground();
  BoxForeground(const BoxForeground&) = delete;
  BoxForeground& operator=(const BoxForeground&) = delete;

  struct State;  // the box watched, and what watches it

 private:
  std::unique_ptr<State> state_;
};

}  // namespace win32
