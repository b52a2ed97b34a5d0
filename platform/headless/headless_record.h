#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/toolkit/backend.h"

// What the headless toolkit was asked to show: message boxes, window operations and icons, kept
// for the tests. Written on the interface thread, readable whole from any thread.
namespace headless {

struct MessageBoxRecord {
  ui::MessageKind kind;
  std::string title;
  std::string text;
};

class BackendRecord {
 public:
  using WindowId = std::uint64_t;

  void add_box(MessageBoxRecord box);
  std::vector<MessageBoxRecord> boxes() const;

  // The window that last took the focus is the last one with FocusForce.
  void add_op(WindowId window, ui::WindowOp op);
  std::vector<std::pair<WindowId, ui::WindowOp>> ops() const;
  std::optional<WindowId> focused() const;

  void set_icon(WindowId window, std::string path);
  void set_photo(WindowId window, std::string path);
  void set_default_photo(std::string path);
  std::optional<std::string> icon_of(WindowId window) const;
  std::optional<std::string> photo_of(WindowId window) const;
  std::optional<std::string> default_photo() const;

 private:
  mutable std::mutex mutex_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<std::pair<WindowId, ui::WindowOp>> ops_;
  std::optional<WindowId> focused_;
  std::map<WindowId, std::string> icons_;
  std::map<WindowId, std::string> photos_;
  std::optional<std::string> default_photo_;
};

}  // namespace headless
