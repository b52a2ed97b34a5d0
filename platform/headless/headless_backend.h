#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/headless/headless_invoke_queue.h"
#include "platform/headless/headless_record.h"
#include "platform/headless/headless_timers.h"
#include "ui/toolkit/backend.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace headless {

// The toolkit with no screen: it keeps only the widget model, lays windows out at once, measures
// text with fixed metrics, runs timers on a virtual clock and records message boxes, window
// operations and icons for the tests. The interface thread is the thread that constructed it.
//
// Text metrics: 7 px per code point and 17 px of height at 10 pt, scaled with the point size.
// A new main window starts a new program life: after shut_down(), attaching a main window makes
// the backend serve invokes again (a test may build the application twice).
class HeadlessBackend : public ui::Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  ui::Size measure_text(const ui::Font& font, std::string_view text) const override;
  void attach(ui::Widget& widget) override;
  void update(ui::Widget& widget, ui::Change what) override;
  void detach(ui::Widget& widget) override;
  void placed(ui::Window& window) override;
  void request_layout(ui::Window& window) override;
  void window_op(ui::Window& window, ui::WindowOp op) override;
  void set_icon(ui::Window& window, const std::string& ico_path) override;
  void set_icon_photo(ui::Window& window, const std::string& png_path,
                      bool default_for_later_windows) override;
  void message_box(ui::MessageKind kind, std::string_view title, std::string_view text) override;
  TimerId schedule(std::chrono::milliseconds delay, std::function<void()> fn) override;
  void cancel(TimerId id) override;
  void run_loop() override;
  void quit_loop() override;
  void invoke(const std::function<void()>& fn) override;
  void post(std::function<void()> fn) override;
  bool on_ui_thread() const override;
  // Throws std::logic_error once WAIT_LIMIT of real time has passed: a deadlock, in a test.
  void wait_serving_invokes(const std::function<bool()>& done) override;
  static constexpr std::chrono::seconds WAIT_LIMIT{10};
  void wake() override;
  void shut_down() override;

  // --- For tests ---

  // Message boxes shown so far, in order. The records below are readable from any thread.
  std::vector<MessageBoxRecord> boxes() const;
  // Called on the interface thread for every box after it is recorded; the box counts as open
  // until it returns. Unset, a box is dismissed at once.
  std::function<void(const MessageBoxRecord&)> on_message_box;

  // Virtual clock of the timers, in ms since construction.
  std::int64_t now_ms() const;
  // Moves the clock on, firing due timers in order of due time (then scheduling order).
  // From another thread it runs on the interface thread through invoke().
  void advance(std::chrono::milliseconds delta);
  std::size_t pending_timers() const;

  // Interface thread: serves the invokes queued so far.
  void pump();
  // Interface thread: serves invokes until done() holds; false after `timeout` of real time.
  bool pump_until(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5));
  bool loop_running() const;
  // Invokes from other threads waiting to be served, and posted functions (any thread).
  std::size_t queued_invokes() const;
  bool is_shut_down() const;

  // Icons. A test registers files as "ico", "png" or anything else (unreadable or damaged).
  std::map<std::string, std::string> icon_files;
  std::optional<std::string> icon_of(const ui::Window& window) const;
  std::optional<std::string> photo_of(const ui::Window& window) const;
  std::optional<std::string> default_photo() const { return record_.default_photo(); }

  // Window operations in order, by window id, and the window that last took the focus.
  std::vector<std::pair<std::uint64_t, ui::WindowOp>> ops() const;
  std::optional<std::uint64_t> focused_window() const;

  // Live windows in creation order.
  std::vector<std::shared_ptr<ui::Window>> windows() const;

  // A person's input: refused (false) when another window holds the grab or the widget is
  // disabled or gone. click() presses a button, selects a radio button or toggles a check box;
  // type() replaces the text of an entry or drop-down list as typed.
  bool accepts_input(const ui::Widget& widget) const;
  bool click(ui::Widget& widget);
  bool type(ui::Widget& field, std::string text);
  // The first live widget under `root` (not in other windows) showing exactly `text`.
  std::shared_ptr<ui::Widget> find(const ui::Widget& root, std::string_view text) const;
  template <class T>
  std::shared_ptr<T> find_as(const ui::Widget& root, std::string_view text) const {
    return std::dynamic_pointer_cast<T>(find(root, text));
  }

 private:
  void fire_due_timers(std::int64_t until);
  bool loop_should_end() const;

  InvokeQueue queue_;
  VirtualTimers timers_;
  BackendRecord record_;

  // Interface thread only.
  std::atomic<bool> running_ = false;
  bool quit_ = false;
  bool main_gone_ = false;
  std::vector<std::weak_ptr<ui::Widget>> windows_;
};

}  // namespace headless
