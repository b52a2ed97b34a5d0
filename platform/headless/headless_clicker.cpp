#include "platform/headless/headless_clicker.h"

#include <algorithm>
#include <stdexcept>

#include "platform/fail_safe.h"
#include "platform/mouse_buttons.h"

namespace headless {

void HeadlessClicker::set_fail_safe(bool on) {
  std::lock_guard lock(mutex_);
  fail_safe_ = on;
}

void HeadlessClicker::click(std::string_view button) { add(button, false, std::nullopt); }
void HeadlessClicker::double_click(std::string_view button) { add(button, true, std::nullopt); }
void HeadlessClicker::click_at(platform::ScreenPoint at, std::string_view button,
                               bool double_click) {
  add(button, double_click, at);
}

void HeadlessClicker::add(std::string_view button, bool double_click,
                          std::optional<platform::ScreenPoint> at) {
  platform::mouse_button_named(button);
  std::lock_guard lock(mutex_);
  if (error_) throw std::runtime_error(*error_);
  if (fail_safe_) {
    if (auto refusal = platform::fail_safe_refusal(pointer_, at, screen)) {
      throw std::runtime_error(*refusal);
    }
  }
  if (at) {
    pointer_ = {std::clamp(at->x, screen.left, screen.left + screen.width - 1),
                std::clamp(at->y, screen.top, screen.top + screen.height - 1)};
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

platform::ScreenPoint HeadlessClicker::pointer() const {
  std::lock_guard lock(mutex_);
  return pointer_;
}

void HeadlessClicker::set_pointer(platform::ScreenPoint p) {
  std::lock_guard lock(mutex_);
  pointer_ = p;
}

void HeadlessClicker::fail_with(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  error_ = std::move(error);
}

}  // namespace headless
