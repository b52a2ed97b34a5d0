#include "ui/option_window.h"

#include <utility>

#include "ui/toolkit/widgets.h"

namespace ui {

namespace {

std::weak_ptr<Window> weak_window(Window& window) {
  return std::static_pointer_cast<Window>(window.shared_from_this());
}

}  // namespace

std::shared_ptr<Window> open_option_window(Window& parent, const OptionWindowShape& shape) {
  auto window = Window::create_child(parent, shape.title);
  window->geometry(shape.size.w, shape.size.h);
  window->fit_content();
  window->grab_set();
  if (shape.takes_focus) window->focus_force();
  window->protocol_close([weak = weak_window(*window)] { close_option_window(weak); });
  return window;
}

void add_ok_cancel_row(Window& window, std::function<void()> on_ok) {
  add_checked_ok_cancel_row(window, [on_ok = std::move(on_ok)] {
    if (on_ok) on_ok();
    return true;
  });
}

void add_checked_ok_cancel_row(Window& window, std::function<bool()> save) {
  const std::weak_ptr<Window> weak = weak_window(window);
  auto row = Frame::create(window, FrameStyle::Panel);
  row->pack({.pady = 20});
  const auto ok = [weak, save = std::move(save)] {
    if (save()) close_option_window(weak);
  };
  const auto cancel = [weak] { close_option_window(weak); };
  Button::create(*row, "Ok", ok)->pack({.side = Side::Left, .padx = 5});
  Button::create(*row, "Cancel", cancel)->pack({.side = Side::Left, .padx = 5});
  window.on_dialog_key([ok, cancel](DialogKey key) { key == DialogKey::Return ? ok() : cancel(); });
}

// The grab goes before the window does, so the windows it kept inert answer again; the window
// it belongs to then takes the grab back, and the main window stays inert behind it.
void close_option_window(const std::weak_ptr<Window>& window) {
  const auto closing = window.lock();
  if (!closing || !closing->alive()) return;
  Window* owner = closing->owner();
  const std::shared_ptr<Widget> keep_owner = owner ? owner->shared_from_this() : nullptr;
  closing->grab_release();
  closing->destroy();
  if (!owner || !owner->alive()) return;
  owner->grab_set();
  owner->focus_force();
}

}  // namespace ui
