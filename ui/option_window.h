#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/window.h"

// What the option windows of the Record & Playback window share: how one is opened, its
// "Ok"/"Cancel" row, and how it closes. Interface thread only.
namespace ui {

struct OptionWindowShape {
  std::string title;
  Size size;
  bool takes_focus = true;
};

// A resizable child window of `parent` (the Record & Playback window) holding the input grab, and
// the keyboard focus when its shape says so; the window system places it. It opens at its
// shape's size, or larger where its content needs more room. Its close box closes it as
// "Cancel" does.
std::shared_ptr<Window> open_option_window(Window& parent, const OptionWindowShape& shape);

// The "Ok" and "Cancel" buttons side by side in a panel centred below the content. "Ok" runs
// `on_ok` (when set) and then closes the window; "Cancel" only closes it. Return in the window
// acts as "Ok", Escape as "Cancel".
void add_ok_cancel_row(Window& window, std::function<void()> on_ok = {});

// As add_ok_cancel_row, for a window whose content can be refused: "Ok" (and Return) closes the
// window only when `save` returns true; otherwise it stays open, as `save` left it.
void add_checked_ok_cancel_row(Window& window, std::function<bool()> save);

// Closes the option window and hands the grab and the focus back to the window it belongs to.
// Harmless once the window has gone.
void close_option_window(const std::weak_ptr<Window>& window);

}  // namespace ui
