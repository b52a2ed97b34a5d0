#include "ui/toolkit/window.h"

#include <algorithm>

#include "ui/toolkit/backend.h"
#include "ui/toolkit/layout.h"

namespace ui {

Window::Window(Backend& backend, Window* owner, std::string title)
    : Widget(WidgetKind::Window, owner, backend, std::move(title)), main_(owner == nullptr) {}

// Dropped while alive (the main window's last handle gone without destroy()): it ends here,
// whole, so that its own end (timers, grab) runs and the backend still sees a window.
Window::~Window() {
  if (alive()) destroy_tree();
}

std::shared_ptr<Window> Window::create_main(Backend& backend, std::string title) {
  auto made = std::make_shared<Window>(backend, nullptr, std::move(title));
  backend.attach(*made);
  made->changed(Change::Geometry);
  return made;
}

// The owner holds the child window among its children, so the owner's destruction takes it along.
std::shared_ptr<Window> Window::create_child(Window& owner, std::string title) {
  return attach_child(owner, std::make_shared<Window>(owner.backend(), &owner, std::move(title)));
}

Window* Window::owner() const {
  check_alive();
  return static_cast<Window*>(parent());  // a window's parent is the window that owns it
}

Window* Window::transient_for() const {
  check_alive();
  const auto above = transient_for_.lock();
  return above && above->alive() ? above.get() : nullptr;
}

void Window::geometry(int width, int height) {
  check_alive();
  if (size_ == Size{width, height}) return;
  size_ = {width, height};
  changed(Change::Geometry);
}

void Window::move(int x, int y) {
  check_alive();
  if (x_ == x && y_ == y) return;
  x_ = x;
  y_ = y;
  changed(Change::Geometry);
}

void Window::set_resizable(bool width, bool height) {
  check_alive();
  if (resizable_w_ == width && resizable_h_ == height) return;
  resizable_w_ = width;
  resizable_h_ = height;
  changed(Change::Geometry);
}

// The peer is already where the user put it: only the model and the layout follow.
void Window::moved_by_user(int x, int y, Size size) {
  check_alive();
  x_ = x;
  y_ = y;
  if (size_ == size) return;
  size_ = size;
  layout_changed();
}

void Window::transient(Window& parent) {
  check_alive();
  if (transient_for_.lock().get() == &parent) return;
  transient_for_ = std::static_pointer_cast<Window>(parent.shared_from_this());
  changed(Change::Transient);
}

void Window::grab_set() {
  check_alive();
  grab_ = true;
  backend().window_op(*this, WindowOp::GrabSet);
}

void Window::grab_release() {
  check_alive();
  grab_ = false;
  backend().window_op(*this, WindowOp::GrabRelease);
}

void Window::focus_force() {
  check_alive();
  backend().window_op(*this, WindowOp::FocusForce);
}

void Window::iconify() {
  check_alive();
  state_ = WindowState::Minimized;
  backend().window_op(*this, WindowOp::Iconify);
}

void Window::deiconify() {
  check_alive();
  state_ = WindowState::Normal;
  backend().window_op(*this, WindowOp::Deiconify);
}

void Window::iconbitmap(const std::string& ico_path) {
  check_alive();
  backend().set_icon(*this, ico_path);
}

void Window::iconphoto(const std::string& png_path, bool default_for_later_windows) {
  check_alive();
  backend().set_icon_photo(*this, png_path, default_for_later_windows);
}

void Window::set_menu(MenuBar menu) {
  check_alive();
  menu_ = std::move(menu);
  changed(Change::Menu);
}

void Window::request_close() {
  check_alive();
  if (on_close_) {
    const auto handler = on_close_;
    dispatch(backend(), handler);
  } else {
    destroy();
  }
}

void Window::dialog_key(DialogKey key) {
  check_alive();
  if (!on_dialog_key_) return;
  const auto handler = on_dialog_key_;
  dispatch(backend(), [&] { handler(key); });
}

// The timer holds the window weakly: a window closed before it fires is left alone, even if the
// backend could not cancel the timer in time.
void Window::after(std::chrono::milliseconds delay, std::function<void()> fn) {
  check_alive();
  const std::weak_ptr<Widget> weak = weak_from_this();
  auto id = std::make_shared<std::uint64_t>(0);
  const auto fire = [weak, id, fn = std::move(fn)] {
    const auto self = std::static_pointer_cast<Window>(weak.lock());
    if (!self || !self->alive()) return;
    std::erase(self->timers_, *id);
    dispatch(self->backend(), fn);
  };
  *id = backend().schedule(delay, fire);
  timers_.push_back(*id);
}

void Window::on_destroy() {
  for (const auto id : timers_) backend().cancel(id);
  timers_.clear();
  grab_ = false;
}

void Window::apply_layout() {
  layout_pending_ = false;
  if (!alive()) return;
  if (fit_content_) grow_to_content();
  layout_window(*this, backend());
  backend().placed(*this);
}

void Window::fit_content() {
  check_alive();
  fit_content_ = true;
  layout_changed();
}

void Window::grow_to_content() {
  min_size_ = content_size(*this, backend());
  const Size roomy{std::max(size_.w, min_size_.w), std::max(size_.h, min_size_.h)};
  if (roomy == size_) return;
  size_ = roomy;
  backend().update(*this, Change::Geometry);  // the layout that follows is for the new size
}

void Window::layout_changed() {
  check_alive();
  if (layout_pending_) return;
  layout_pending_ = true;
  backend().request_layout(*this);
}

}  // namespace ui
