#include "platform/headless/headless_record.h"

namespace headless {

namespace {

std::optional<std::string> lookup(const std::map<std::uint64_t, std::string>& paths,
                                  std::uint64_t window) {
  const auto found = paths.find(window);
  if (found == paths.end()) return std::nullopt;
  return found->second;
}

}  // namespace

void BackendRecord::add_box(MessageBoxRecord box) {
  const std::lock_guard lock(mutex_);
  boxes_.push_back(std::move(box));
}

std::vector<MessageBoxRecord> BackendRecord::boxes() const {
  const std::lock_guard lock(mutex_);
  return boxes_;
}

void BackendRecord::add_op(WindowId window, ui::WindowOp op) {
  const std::lock_guard lock(mutex_);
  ops_.emplace_back(window, op);
  if (op == ui::WindowOp::FocusForce) focused_ = window;
}

std::vector<std::pair<BackendRecord::WindowId, ui::WindowOp>> BackendRecord::ops() const {
  const std::lock_guard lock(mutex_);
  return ops_;
}

std::optional<BackendRecord::WindowId> BackendRecord::focused() const {
  const std::lock_guard lock(mutex_);
  return focused_;
}

void BackendRecord::set_icon(WindowId window, std::string path) {
  const std::lock_guard lock(mutex_);
  icons_[window] = std::move(path);
}

void BackendRecord::set_photo(WindowId window, std::string path) {
  const std::lock_guard lock(mutex_);
  photos_[window] = std::move(path);
}

void BackendRecord::set_default_photo(std::string path) {
  const std::lock_guard lock(mutex_);
  default_photo_ = std::move(path);
}

std::optional<std::string> BackendRecord::icon_of(WindowId window) const {
  const std::lock_guard lock(mutex_);
  return lookup(icons_, window);
}

std::optional<std::string> BackendRecord::photo_of(WindowId window) const {
  const std::lock_guard lock(mutex_);
  return lookup(photos_, window);
}

std::optional<std::string> BackendRecord::default_photo() const {
  const std::lock_guard lock(mutex_);
  return default_photo_;
}

}  // namespace headless
