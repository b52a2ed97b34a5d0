#pragma once

#include <windows.h>

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/hand_over.h"
#include "platform/win32/handles.h"
#include "platform/win32/toolkit/accessible_name.h"
#include "platform/win32/toolkit/fonts.h"
#include "platform/win32/toolkit/icons.h"
#include "platform/win32/toolkit/peers.h"
#include "platform/win32/toolkit/theme.h"
#include "ui/toolkit/backend.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace win32 {

// The toolkit on Win32: one real window per widget, standard controls where Win32 has them,
// owner-drawn buttons and panels in the program's theme, sizes scaled for each window's DPI.
// The interface thread is the thread that constructed the backend.
class Win32Backend : public ui::Backend {
 public:
  using MessageBoxHook =
      std::function<void(ui::MessageKind, const std::string& title, const std::string& text)>;
  using WakePost = std::function<bool(HWND target, UINT msg)>;

  Win32Backend();
  Win32Backend(const Win32Backend&) = delete;
  Win32Backend& operator=(const Win32Backend&) = delete;
  ~Win32Backend() override;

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
  void wait_serving_invokes(const std::function<bool()>& done) override;
  void wake() override;
  void shut_down() override;

  // The real window of a widget, or nullptr when it has none (destroyed, or never attached).
  HWND hwnd_of(const ui::Widget& widget) const;
  // Lays out every window waiting for it now, and shows the windows due to appear, instead of
  // when the event loop next gets to it.
  void flush_layouts();
  // Tests see message boxes here instead of on the screen, where a modal box would block them.
  void set_message_box_hook(MessageBoxHook hook) { message_box_hook_ = std::move(hook); }
  // Tests make post()'s wake-up fail here: it stands in for PostMessageW.
  void set_wake_post(WakePost wake_post);
  // Any thread: how many invoke() calls wait for the interface thread now (for the tests).
  std::size_t queued_invokes() const;

 private:
  struct InvokeTask;
  // Posted to the hidden window when an invoke() call waits.
  static constexpr UINT WM_APP_INVOKE = WM_APP + 1;
  struct PendingTimer {
    UniqueTimer timer;
    std::function<void()> fn;
  };

  // Window procedures: the backend is bound to each of its windows at WM_NCCREATE.
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  static LRESULT CALLBACK hidden_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT on_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT on_top_level_message(HWND hwnd, ui::Window& window, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT on_hidden_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  std::optional<LRESULT> on_container_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Runs a handler of a window message; no exception gets past a window procedure.
  void guarded(const std::function<void()>& handler);

  // window_class.cpp
  void register_classes();
  void unregister_classes();
  HWND create_hidden_window();

  // top_level.cpp
  void attach_window(ui::Window& window);
  void apply_window_geometry(ui::Window& window, WindowPeer& peer);
  void learn_window_geometry(ui::Window& window, WindowPeer& peer);
  void apply_menu(ui::Window& window, WindowPeer& peer);
  void show_window(ui::Window& window, WindowPeer& peer);
  void grab(ui::Window& window, WindowPeer& peer);
  void release_grab(WindowPeer& peer);
  void on_dpi_changed(ui::Window& window, const RECT& suggested);
  void detach_window(ui::Window& window, WindowPeer& peer);
  void hand_over_activation(HWND closing);
  void recheck_buttons(ui::Widget& container);
  DWORD window_style(const ui::Window& window) const;
  HWND active_window_of_program() const;

  // grab_front.cpp
  WindowPeer* grab_holder_peer() const;
  bool disabled_by_grab(HWND hwnd) const;
  void bring_grab_to_front();
  void restore_under_grab(HWND hwnd);
  void on_grab_holder_sized(WindowPeer& holder, WPARAM how);

  // controls.cpp
  void attach_control(ui::Widget& widget);
  HWND create_control(ui::Widget& widget, HWND parent);
  void update_control(ui::Widget& widget, WidgetPeer& peer, ui::Change what);
  void set_control_text(ui::Widget& widget, WidgetPeer& peer);
  void set_control_value(ui::Widget& widget, WidgetPeer& peer);
  // `redraw` false for a control not laid out yet: it has nothing on the screen to redraw.
  void apply_font(ui::Widget& widget, HWND hwnd, bool redraw = true);
  void set_placeholder(ui::Widget& widget, WidgetPeer& peer);
  void scale_thumb(ui::Widget& widget, HWND hwnd);
  void give_accessible_name(HWND control);
  ui::Font font_of(const ui::Widget& widget) const;

  // notifications.cpp
  void on_command(HWND control, UINT code);
  void on_text_set(HWND control);
  void on_scroll(HWND control);
  LRESULT on_color(HWND control, HDC dc, UINT msg);
  void on_draw_item(const DRAWITEMSTRUCT& item);
  void on_menu_command(HWND hwnd, UINT id);
  void on_dialog_key(HWND hwnd, ui::DialogKey key);
  void paint_frame_of(ui::Widget& frame, HWND hwnd, HDC into);

  // invokes.cpp
  void call_interface(InvokeTask& task);
  void serve_invokes();
  void answer(InvokeTask& task, bool served);
  void end_waiting_invokes();

  // message_loop.cpp
  void run_posted();
  void on_timer(UINT_PTR id);

  ui::Widget* widget_of(HWND hwnd) const;
  WidgetPeer* peer_of(const ui::Widget& widget) const;
  UINT dpi_of(const ui::Widget& widget) const;
  void place_children(ui::Widget& container, UINT dpi);

  ComApartment com_;  // first: the windows' accessible objects need it while they exist
  DWORD ui_thread_;
  HINSTANCE instance_;
  std::atomic<HWND> hidden_{nullptr};
  std::atomic<bool> serving_{true};
  UniqueHwnd hidden_window_;
  UniqueHandle wake_event_;
  // invoke(): the calls waiting for the interface thread, oldest first, and their answers.
  mutable platform::HandOverMutex invoke_mutex_;
  platform::HandOverCondition invoke_answered_;
  std::deque<InvokeTask*> invokes_;
  std::atomic<int> invoke_waits_{0};  // wait_serving_invokes calls under way (nested ones too)
  UniqueBrush window_brush_;
  bool classes_registered_ = false;
  mutable FontCache fonts_;
  BrushCache brushes_;
  std::unordered_map<HWND, ui::Widget*> widgets_;
  HWND main_hwnd_ = nullptr;
  bool loop_running_ = false;
  bool quit_requested_ = false;
  std::set<HWND> pending_layouts_;
  bool layout_posted_ = false;
  HWND grab_holder_ = nullptr;
  bool applying_geometry_ = false;
  UINT next_menu_id_ = 1000;
  UINT next_control_id_ = 100;
  TimerId next_timer_ = 1;
  std::map<TimerId, PendingTimer> timers_;
  std::mutex posted_mutex_;
  std::deque<std::function<void()>> posted_;  // post(): one message to the hidden window runs all
  bool posted_wake_queued_ = false;           // that message is in the queue: no second one
  WakePost wake_post_;
  std::optional<std::string> default_photo_;  // PNG data for windows made later
  MessageBoxHook message_box_hook_;
};

}  // namespace win32
