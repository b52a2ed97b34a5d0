#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/clicker.h"
#include "platform/screen_geometry.h"

namespace headless {

// Records the clicks the program makes, on a pretend virtual screen, with the same refusals as
// the real clicker (unknown button names, the fail-safe's corners). A click aimed somewhere
// leaves the pointer there, as the real one does.
class HeadlessClicker : public platform::SyntheticClicker {
 public:
  struct Click {
    std::string button;  // "left", "right", "middle"
    bool double_click = false;
    platform::ScreenPoint at;
    friend bool operator==(const Click&, const Click&) = default;
  };

  void set_fail_safe(bool on) override;
  void click(std::string_view button) override;
  void double_click(std::string_view button) override;
  void click_at(platform::ScreenPoint at, std::string_view button, bool double_click) override;

  // Test side.
  std::vector<Click> clicks() const;
  std::size_t click_count() const;
  // Blocks until `count` clicks have been made; false if not within `timeout`.
  bool wait_for_clicks(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool fail_safe() const;
  platform::ScreenPoint pointer() const;
  void set_pointer(platform::ScreenPoint p);  // as the user's hand on the mouse
  // While set, every click fails with this text.
  void fail_with(std::optional<std::string> error);

  platform::ScreenRect screen{-1280, 0, 1280 + 1920, 1080};  // a monitor left of the primary

 private:
  void add(std::string_view button, bool double_click, std::optional<platform::ScreenPoint> at);
  mutable std::mutex mutex_;
  std::condition_variable clicked_;
  std::vector<Click> clicks_;
  bool fail_safe_ = false;
  platform::ScreenPoint pointer_{400, 300};
  std::optional<std::string> error_;
};

}  // namespace headless
