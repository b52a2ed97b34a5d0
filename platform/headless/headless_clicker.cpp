#include "platform/headless/headless_clicker.h"

#include <stdexcept>

#include "clicker/mouse_buttons.h"

namespace headless {

void HeadlessClicker::set_fail_safe(bool on) {
  std::lock_guard lock(mutex_);
  fail_safe_ = on;
}

void HeadlessClicker::click(std::string_view button) { add(button, false); }
void HeadlessClicker::double_click(std::string_view button) { add(button, true); }

void HeadlessClicker::move_to(int x, int y) { set_pointer({x, y}); }

void HeadlessClicker::add(std::string_view button, bool double_click) {
  clicker::mouse_button_named(button);
  std::lock_guard lock(mutex_);
  if (error_) throw std::runtime_error(*error_);
  if (fail_safe_ && clicker::in_corner(pointer_, screen, clicker::FAIL_SAFE_MARGIN)) {
    throw std::runtime_error(std::string(clicker::FAIL_SAFE_REFUSAL));
  }
  clicks_.push_back({std::string(button), double_click, pointer_});
  clicked_.notify_all();
}

std::vector<HeadlessClicker::Click> HeadlessClicker::clicks() const {
  std::lock_guard lock(mutex_);
  return clicks_;
}

std::size_t HeadlessClicker::click_count() const {
  std::lock_guard lock(mutex_);
  return clicks_.size();
}

bool HeadlessClicker::wait_for_clicks(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return clicked_.wait_for(lock, timeout, [&] { return clicks_.size() >= count; });
}

bool HeadlessClicker::fail_safe() const {
  std::lock_guard lock(mutex_);
  return fail_safe_;
}

clicker::ScreenPoint HeadlessClicker::pointer() const {
  std::lock_guard lock(mutex_);
  return pointer_;
}

void HeadlessClicker::set_pointer(clicker::ScreenPoint p) {
  std::lock_guard lock(mutex_);
  pointer_ = p;
}

void HeadlessClicker::fail_with(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  error_ = std::move(error);
}

}  // namespace headless
