#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/menu.h"
#include "ui/toolkit/widget.h"

namespace ui {

enum class WindowState { Normal, Minimized };

// The keys a dialog answers wherever its focus is: Return for its "Ok", Escape for its "Cancel".
enum class DialogKey { Return, Escape };

// A top-level window: the main window (no owner) or a child window owned by another window.
// Destroying a window destroys its widgets, the windows it owns and its pending timers.
class Window : public Widget {
 public:
  // The main window.
  [[nodiscard]] static std::shared_ptr<Window> create_main(Backend& backend, std::string title);
  // A child window owned by `owner` (closed with it).
  [[nodiscard]] static std::shared_ptr<Window> create_child(Window& owner, std::string title);
  Window(Backend& backend, Window* owner, std::string title);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() override;

  Window* owner() const;  // nullptr for the main window
  bool is_main() const { return main_; }
  const std::string& title() const { return text(); }
  void set_title(std::string title) { set_text(std::move(title)); }

  // Client size, and position of the outer window on the virtual screen, in 96-DPI pixels.
  void geometry(int width, int height);
  // From now on the window is never smaller than its content needs (min_size()): the layout
  // enlarges a size that would squeeze a widget below its natural size, and the user can't
  // shrink it below. Without it the size is exact, and the layout squeezes what doesn't fit.
  void fit_content();
  void move(int x, int y);
  Size size() const { return check_alive(), size_; }
  Size min_size() const { return check_alive(), min_size_; }
  int x() const { return check_alive(), x_; }
  int y() const { return check_alive(), y_; }
  void set_resizable(bool width, bool height);
  bool resizable_width() const { return check_alive(), resizable_w_; }
  bool resizable_height() const { return check_alive(), resizable_h_; }
  // Called by the backend when the user moved or resized the window.
  void moved_by_user(int x, int y, Size size);

  // Stays above `parent`, never behind it. Held weakly: nullptr once that window is destroyed.
  void transient(Window& parent);
  Window* transient_for() const;
  // Input grab: while set, the other windows of the program ignore mouse and keyboard input.
  void grab_set();
  void grab_release();
  bool has_grab() const { return check_alive(), grab_; }
  void focus_force();
  void iconify();
  void deiconify();
  WindowState state() const { return check_alive(), state_; }

  // The .ico file as the window icon, and the .png as its icon picture; throw on a bad file.
  void iconbitmap(const std::string& ico_path);
  void iconphoto(const std::string& png_path, bool default_for_later_windows);

  void set_menu(MenuBar menu);
  const std::optional<MenuBar>& menu() const { return check_alive(), menu_; }

  // Runs on the close request (close box, Alt+F4); by default the window is destroyed.
  void protocol_close(std::function<void()> handler) {
    check_alive();
    on_close_ = std::move(handler);
  }
  void request_close();  // as the user's close box

  // Runs on Return and Escape pressed in the window; by default they do nothing.
  void on_dialog_key(std::function<void(DialogKey)> handler) {
    check_alive();
    on_dialog_key_ = std::move(handler);
  }
  void dialog_key(DialogKey key);  // as the user's key

  // One-shot timer on the interface thread; cancelled if the window is destroyed first.
  void after(std::chrono::milliseconds delay, std::function<void()> fn);

  // Lays out the widget tree for the current size and tells the backend to place the peers.
  void apply_layout();
  void layout_changed();  // a size may have changed: the backend will call apply_layout soon

  // Where the .ico path is recorded once the main window's icons are set up.
  std::optional<std::string> recorded_icon_path;

 private:
  void on_destroy() override;
  void grow_to_content();
  bool main_;
  Size size_{200, 200};
  bool fit_content_ = false;
  Size min_size_{0, 0};  // with fit_content: what the content needed at the latest layout
  int x_ = 0;
  int y_ = 0;
  bool resizable_w_ = true;
  bool resizable_h_ = true;
  std::weak_ptr<Window> transient_for_;
  bool grab_ = false;
  WindowState state_ = WindowState::Normal;
  std::optional<MenuBar> menu_;
  std::function<void()> on_close_;
  std::function<void(DialogKey)> on_dialog_key_;
  std::vector<std::uint64_t> timers_;
  bool layout_pending_ = false;
};

}  // namespace ui
