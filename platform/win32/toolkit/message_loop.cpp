#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// The event loop, timers and deferred layouts. All of it goes through the hidden message window,
// which the calls from other threads wake too (invokes.cpp): timers and layout requests are
// posted to it.
namespace win32 {

namespace {

constexpr UINT WM_APP_LAYOUT = WM_APP + 2;
constexpr UINT WM_APP_POSTED = WM_APP + 3;

class Flag {
 public:
  explicit Flag(bool& flag) : flag_(flag) { flag_ = true; }
  Flag(const Flag&) = delete;
  Flag& operator=(const Flag&) = delete;
  ~Flag() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

LRESULT Win32Backend::on_hidden_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_APP_INVOKE:
      serve_invokes();
      return 0;
    case WM_TIMER:
      on_timer(static_cast<UINT_PTR>(wp));
      return 0;
    case WM_APP_LAYOUT:
      guarded([this] { flush_layouts(); });
      return 0;
    case WM_APP_POSTED:
      run_posted();
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

void Win32Backend::run_loop() {
  if (quit_requested_) {
    quit_requested_ = false;
    return;
  }
  ui::Widget* main = widget_of(main_hwnd_);
  if (!main) return;
  // The main window first, so that the windows made before the loop open above it.
  auto& main_peer = static_cast<WindowPeer&>(*peer_of(*main));
  if (!main_peer.shown) show_window(static_cast<ui::Window&>(*main), main_peer);
  flush_layouts();
  Flag running(loop_running_);
  MSG msg;
  // Only WM_QUIT ends the loop (quit_loop, or the main window's end post it): leaving on a
  // flag instead would leave the quit message behind for the next loop.
  for (;;) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) throw std::runtime_error(last_error_text("The event loop failed"));
    if (got == 0) break;
    // Tab and the arrow keys move between the controls of a window, as in a dialog.
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && widgets_.count(root) && IsDialogMessageW(root, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  quit_requested_ = false;
}

void Win32Backend::quit_loop() {
  quit_requested_ = true;
  if (loop_running_) PostQuitMessage(0);
}

bool Win32Backend::on_ui_thread() const { return GetCurrentThreadId() == ui_thread_; }

// One wake-up message runs every function queued before it is served. Only a message that went
// into the queue counts as sent: after a failed one (a full queue) the next post() sends again,
// and its message runs what the failed one left behind too.
void Win32Backend::post(std::function<void()> fn) {
  const std::lock_guard lock(posted_mutex_);
  HWND target = hidden_.load();
  if (!target || !serving_.load()) return;
  posted_.push_back(std::move(fn));
  if (posted_wake_queued_) return;
  posted_wake_queued_ = wake_post_ ? wake_post_(target, WM_APP_POSTED)
                                   : PostMessageW(target, WM_APP_POSTED, 0, 0) != FALSE;
}

void Win32Backend::set_wake_post(WakePost wake_post) {
  const std::lock_guard lock(posted_mutex_);
  wake_post_ = std::move(wake_post);
}

void Win32Backend::run_posted() {
  std::deque<std::function<void()>> batch;
  {
    const std::lock_guard lock(posted_mutex_);
    batch.swap(posted_);
    posted_wake_queued_ = false;
  }
  for (const auto& fn : batch) {
    if (serving_.load()) guarded(fn);
  }
}

void Win32Backend::shut_down() {
  if (!hidden_window_) return;
  {
    const std::lock_guard lock(posted_mutex_);
    serving_.store(false);
    hidden_.store(nullptr);
    posted_.clear();
  }
  timers_.clear();
  end_waiting_invokes();
  hidden_window_.reset();
  std::vector<HWND> windows;
  for (auto& [hwnd, widget] : widgets_) {
    if (widget->kind() == ui::WidgetKind::Window) windows.push_back(hwnd);
  }
  for (HWND hwnd : windows) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  for (auto& [hwnd, widget] : widgets_) {
    if (widget->kind() == ui::WidgetKind::Frame) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  }
  widgets_.clear();
  pending_layouts_.clear();
  grab_holder_ = nullptr;
  main_hwnd_ = nullptr;
  for (HWND hwnd : windows) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
}

Win32Backend::TimerId Win32Backend::schedule(std::chrono::milliseconds delay,
                                             std::function<void()> fn) {
  const TimerId id = next_timer_++;
  HWND hidden = hidden_window_.get();
  if (!hidden) return id;  // the interface has closed: it will never fire
  const auto ms = static_cast<UINT>(
      std::clamp<long long>(delay.count(), USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM));
  if (!SetTimer(hidden, static_cast<UINT_PTR>(id), ms, nullptr)) {
    throw std::runtime_error(last_error_text("Cannot start a timer"));
  }
  timers_.emplace(id, PendingTimer{UniqueTimer(hidden, static_cast<UINT_PTR>(id)), std::move(fn)});
  return id;
}

void Win32Backend::cancel(TimerId id) { timers_.erase(id); }

void Win32Backend::on_timer(UINT_PTR id) {
  auto found = timers_.find(static_cast<TimerId>(id));
  if (found == timers_.end()) {
    KillTimer(hidden_window_.get(), id);
    return;
  }
  // One shot: the timer is killed before its function runs, which may schedule another.
  const std::function<void()> fn = std::move(found->second.fn);
  timers_.erase(found);
  guarded(fn);
}

void Win32Backend::request_layout(ui::Window& window) {
  HWND hwnd = hwnd_of(window);
  if (!hwnd) return;
  pending_layouts_.insert(hwnd);
  if (!layout_posted_ && hidden_window_) {
    layout_posted_ = PostMessageW(hidden_window_.get(), WM_APP_LAYOUT, 0, 0) != FALSE;
  }
}

void Win32Backend::flush_layouts() {
  layout_posted_ = false;
  while (!pending_layouts_.empty()) {
    HWND hwnd = *pending_layouts_.begin();
    pending_layouts_.erase(pending_layouts_.begin());
    ui::Widget* widget = widget_of(hwnd);
    if (!widget || widget->kind() != ui::WidgetKind::Window) continue;
    const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
    static_cast<ui::Window&>(*widget).apply_layout();
  }
  std::vector<HWND> due;
  for (auto& [hwnd, widget] : widgets_) {
    if (widget->kind() != ui::WidgetKind::Window) continue;
    if (static_cast<WindowPeer*>(peer_of(*widget))->show_after_layout) due.push_back(hwnd);
  }
  for (HWND hwnd : due) {
    if (ui::Widget* widget = widget_of(hwnd)) {
      show_window(static_cast<ui::Window&>(*widget), static_cast<WindowPeer&>(*peer_of(*widget)));
    }
  }
}

}  // namespace win32
