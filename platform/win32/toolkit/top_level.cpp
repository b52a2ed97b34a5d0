#include <algorithm>
#include <stdexcept>

#include "platform/win32/screen/virtual_screen.h"
#include "platform/win32/toolkit/class_names.h"
#include "platform/win32/toolkit/menus.h"
#include "platform/win32/toolkit/subclasses.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// Top-level windows: creation, client size and position, menus, grab, DPI changes.
namespace win32 {

namespace {

constexpr DWORD TOP_LEVEL_EX_STYLE = WS_EX_CONTROLPARENT;
// Posted to a window that the grab disables when it is activated.
constexpr UINT WM_APP_GRAB_FRONT = WM_APP + 8;
// Style bits that belong to the window's state, not to what the model asks for.
constexpr DWORD STATE_STYLES = WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED;

// The user can't make a window smaller than its content needs; a window resizable along one
// axis only keeps its present extent along the other.
void limit_tracking(HWND hwnd, const ui::Window& window, MINMAXINFO& limits) {
  const UINT dpi = GetDpiForWindow(hwnd);
  RECT least{0, 0, scale(window.min_size().w, dpi), scale(window.min_size().h, dpi)};
  AdjustWindowRectExForDpi(&least, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
                           GetMenu(hwnd) != nullptr, TOP_LEVEL_EX_STYLE, dpi);
  limits.ptMinTrackSize.x = std::max(limits.ptMinTrackSize.x, least.right - least.left);
  limits.ptMinTrackSize.y = std::max(limits.ptMinTrackSize.y, least.bottom - least.top);
  if (window.resizable_width() == window.resizable_height()) return;
  RECT outer{};
  GetWindowRect(hwnd, &outer);
  if (!window.resizable_width()) {
    limits.ptMinTrackSize.x = limits.ptMaxTrackSize.x = outer.right - outer.left;
  } else {
    limits.ptMinTrackSize.y = limits.ptMaxTrackSize.y = outer.bottom - outer.top;
  }
}

// As in a dialog: the focus goes to the control that had it when the window was last active,
// or to its first control, rather than to the window itself, where no key would reach a control.
void focus_inside(HWND window, const WindowPeer& peer) {
  HWND to = peer.last_focus;
  if (!to || !IsChild(window, to) || !IsWindowEnabled(to) || !IsWindowVisible(to)) {
    to = GetNextDlgTabItem(window, nullptr, FALSE);
  }
  SetFocus(to ? to : window);
}

bool is_button_down(UINT msg) {
  return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN ||
         msg == WM_XBUTTONDOWN;
}

// True when the activation's focus has been given.
bool on_activate(HWND window, WindowPeer& peer, WPARAM wp) {
  if (LOWORD(wp) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(window, focus)) peer.last_focus = focus;
    return false;
  }
  if (HIWORD(wp) != 0) return false;  // activated while minimised: nothing to focus
  focus_inside(window, peer);
  return true;
}

}  // namespace

DWORD Win32Backend::window_style(const ui::Window& window) const {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  if (window.resizable_width() || window.resizable_height()) style |= WS_THICKFRAME;
  if (window.resizable_width() && window.resizable_height()) style |= WS_MAXIMIZEBOX;
  return style;
}

void Win32Backend::attach_window(ui::Window& window) {
  auto made = std::make_unique<WindowPeer>();
  WindowPeer& peer = *made;
  window.set_peer(std::move(made));
  HWND owner = window.owner() ? hwnd_of(*window.owner()) : nullptr;
  HWND hwnd = CreateWindowExW(TOP_LEVEL_EX_STYLE, TOP_LEVEL_CLASS, to_wide(window.title()).c_str(),
                              window_style(window), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, owner, nullptr, instance_, this);
  if (!hwnd) throw std::runtime_error(last_error_text("Cannot create the window"));
  peer.hwnd.reset(hwnd);
  widgets_[hwnd] = &window;
  peer.main = owner == nullptr;
  if (peer.main) main_hwnd_ = hwnd;
  if (default_photo_) {
    IconPair icons = icons_from_png(*default_photo_, "icon", GetDpiForWindow(hwnd));
    show_icons(hwnd, icons);
    peer.icon_big = std::move(icons.big);
    peer.icon_small = std::move(icons.small);
  }
  apply_window_geometry(window, peer);
  learn_window_geometry(window, peer);
  // The main window appears when the event loop starts; the others once they are laid out.
  peer.show_after_layout = !peer.main;
  request_layout(window);
}

void Win32Backend::apply_window_geometry(ui::Window& window, WindowPeer& peer) {
  if (applying_geometry_) return;  // the model repeating what the window just told it
  HWND hwnd = peer.hwnd.get();
  const UINT dpi = GetDpiForWindow(hwnd);
  const auto current = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  const DWORD style = window_style(window) | (current & STATE_STYLES);
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (style != current) {
    SetWindowLongPtrW(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
    flags |= SWP_FRAMECHANGED;
  }
  RECT outer{0, 0, scale(window.size().w, dpi), scale(window.size().h, dpi)};
  AdjustWindowRectExForDpi(&outer, style, GetMenu(hwnd) != nullptr, TOP_LEVEL_EX_STYLE, dpi);
  const bool moved = window.x() != peer.known_position.x || window.y() != peer.known_position.y;
  if (!moved) flags |= SWP_NOMOVE;
  applying_geometry_ = true;
  SetWindowPos(hwnd, nullptr, scale(window.x(), dpi), scale(window.y(), dpi),
               outer.right - outer.left, outer.bottom - outer.top, flags);
  applying_geometry_ = false;
  RECT now{};
  GetWindowRect(hwnd, &now);
  peer.known_position = {unscale(now.left, dpi), unscale(now.top, dpi)};
}

// Tells the model where the window is and how large its client area is, in 96-DPI pixels: the
// model has one unit for positions and sizes, and the window's DPI converts both, here and in
// apply_window_geometry.
void Win32Backend::learn_window_geometry(ui::Window& window, WindowPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  if (IsIconic(hwnd)) return;
  const UINT dpi = GetDpiForWindow(hwnd);
  RECT outer{};
  RECT client{};
  GetWindowRect(hwnd, &outer);
  GetClientRect(hwnd, &client);
  const POINT position{unscale(outer.left, dpi), unscale(outer.top, dpi)};
  peer.known_position = position;
  const ui::Size size{unscale(client.right, dpi), unscale(client.bottom, dpi)};
  if (window.x() == position.x && window.y() == position.y && window.size() == size) return;
  applying_geometry_ = true;
  try {
    window.moved_by_user(position.x, position.y, size);
  } catch (...) {
    applying_geometry_ = false;
    throw;
  }
  applying_geometry_ = false;
}

void Win32Backend::apply_menu(ui::Window& window, WindowPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  if (window.menu()) {
    MenuCommands commands;
    UniqueMenu menu = build_menu_bar(*window.menu(), commands, next_menu_id_);
    applying_geometry_ = true;  // the client area shrinks for a moment: not the user's doing
    SetMenu(hwnd, menu.get());
    applying_geometry_ = false;
    peer.menu = std::move(menu);  // the bar it replaces goes now that it is off the window
    peer.menu_commands = std::move(commands);
  } else {
    applying_geometry_ = true;
    SetMenu(hwnd, nullptr);
    applying_geometry_ = false;
    peer.menu.reset();
    peer.menu_commands.clear();
  }
  // The client size stays as asked: the bar takes its height from the frame.
  apply_window_geometry(window, peer);
}

void Win32Backend::show_window(ui::Window& window, WindowPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  if (pending_layouts_.erase(hwnd)) window.apply_layout();
  peer.show_after_layout = false;
  peer.shown = true;
  ShowWindow(hwnd, SW_SHOW);
  UpdateWindow(hwnd);
  if (peer.focus_when_shown) {
    peer.focus_when_shown = false;
    SetForegroundWindow(hwnd);
    focus_inside(hwnd, peer);
  }
}

void Win32Backend::grab(ui::Window& window, WindowPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  if (grab_holder_ == hwnd) return;
  // One grab at a time: a new one takes over from the window that held it.
  if (ui::Widget* holder = widget_of(grab_holder_)) {
    release_grab(static_cast<WindowPeer&>(*peer_of(*holder)));
  }
  for (auto& [other, widget] : widgets_) {
    if (other == hwnd || widget->kind() != ui::WidgetKind::Window) continue;
    if (IsWindowEnabled(other)) {
      EnableWindow(other, FALSE);
      peer.disabled_by_grab.push_back(other);
    }
  }
  grab_holder_ = hwnd;
  (void)window;
}

void Win32Backend::release_grab(WindowPeer& peer) {
  for (HWND other : peer.disabled_by_grab) {
    if (IsWindow(other)) EnableWindow(other, TRUE);
  }
  peer.disabled_by_grab.clear();
  if (grab_holder_ == peer.hwnd.get()) grab_holder_ = nullptr;
}

void Win32Backend::window_op(ui::Window& window, ui::WindowOp op) {
  auto* peer = static_cast<WindowPeer*>(peer_of(window));
  if (!peer || !peer->hwnd) return;
  HWND hwnd = peer->hwnd.get();
  switch (op) {
    case ui::WindowOp::GrabSet:
      grab(window, *peer);
      break;
    case ui::WindowOp::GrabRelease:
      release_grab(*peer);
      break;
    case ui::WindowOp::FocusForce:
      // A window not on the screen yet can't take the focus: it takes it once it appears.
      if (!peer->shown) {
        peer->focus_when_shown = true;
        break;
      }
      SetForegroundWindow(hwnd);
      focus_inside(hwnd, *peer);
      break;
    case ui::WindowOp::Iconify:
      peer->shown = true;
      peer->show_after_layout = false;
      ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case ui::WindowOp::Deiconify:
      peer->shown = true;
      peer->show_after_layout = false;
      if (disabled_by_grab(hwnd)) {
        restore_under_grab(hwnd);
      } else {
        ShowWindow(hwnd, SW_RESTORE);
      }
      break;
    case ui::WindowOp::Show:
      show_window(window, *peer);
      break;
  }
}

void Win32Backend::on_dpi_changed(ui::Window& window, const RECT& suggested) {
  auto& peer = static_cast<WindowPeer&>(*peer_of(window));
  HWND hwnd = peer.hwnd.get();
  applying_geometry_ = true;
  SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  applying_geometry_ = false;
  learn_window_geometry(window, peer);
  // Exactly the client size asked for, at the new scale.
  apply_window_geometry(window, peer);
  std::vector<ui::Widget*> stack{&window};
  while (!stack.empty()) {
    ui::Widget* widget = stack.back();
    stack.pop_back();
    for (const auto& child : widget->children()) {
      if (child->kind() == ui::WidgetKind::Window) continue;
      if (HWND control = hwnd_of(*child)) {
        apply_font(*child, control);
        scale_thumb(*child, control);
      }
      stack.push_back(child.get());
    }
  }
  placed(window);
}

void Win32Backend::recheck_buttons(ui::Widget& container) {
  for (const auto& child : container.children()) {
    if (child->kind() == ui::WidgetKind::Window) continue;
    if (child->kind() == ui::WidgetKind::Button) {
      if (WidgetPeer* peer = peer_of(*child); peer && peer->hwnd) {
        recheck_hover(peer->hwnd.get(), *peer);
      }
    }
    recheck_buttons(*child);
  }
}

// An active window that closes hands the activation to its owner while it is still on the
// screen. Left to the system, the activation would fall on whichever window comes next; and under
// X, a focus request made once the closed window has gone is older than the focus's own fall back
// to the desktop and is refused, which leaves no window that hears the keyboard.
void Win32Backend::hand_over_activation(HWND closing) {
  if (GetActiveWindow() != closing) return;
  HWND owner = GetWindow(closing, GW_OWNER);
  if (owner && IsWindowEnabled(owner) && IsWindowVisible(owner)) SetActiveWindow(owner);
}

void Win32Backend::detach_window(ui::Window& window, WindowPeer& peer) {
  (void)window;
  // The windows it switched off come back before it goes, so that its owner can take over.
  release_grab(peer);
  hand_over_activation(peer.hwnd.get());
  if (peer.main && main_hwnd_ == peer.hwnd.get()) {
    // WM_DESTROY ends the loop; the window is no longer in the map by then.
    main_hwnd_ = nullptr;
    if (loop_running_) PostQuitMessage(0);
  }
}

HWND Win32Backend::active_window_of_program() const {
  // A box owned by a window that the grab switched off would switch it on again when it closes.
  if (grab_holder_ && IsWindow(grab_holder_)) return grab_holder_;
  HWND active = GetActiveWindow();
  if (active && widgets_.count(active)) return active;
  return main_hwnd_;
}

LRESULT Win32Backend::on_top_level_message(HWND hwnd, ui::Window& window, UINT msg, WPARAM wp,
                                           LPARAM lp) {
  switch (msg) {
    case WM_CLOSE: {
      auto keep = window.shared_from_this();
      guarded([&] { window.request_close(); });
      return 0;
    }
    case WM_MOVE:
    case WM_SIZE:
      if (msg == WM_SIZE && hwnd == grab_holder_) {
        on_grab_holder_sized(static_cast<WindowPeer&>(*peer_of(window)), wp);
      }
      if (!applying_geometry_) {
        auto keep = window.shared_from_this();
        guarded([&] { learn_window_geometry(window, static_cast<WindowPeer&>(*peer_of(window))); });
      }
      break;
    case WM_DPICHANGED:
      guarded([&] { on_dpi_changed(window, *reinterpret_cast<const RECT*>(lp)); });
      return 0;
    case WM_APP_GRAB_FRONT:
      if (disabled_by_grab(hwnd)) bring_grab_to_front();
      return 0;
    case WM_SETCURSOR:
      // A press on a window that the grab disables brings the holder in front, as Windows does
      // for a disabled window's enabled popup and Wine does not: with the activation gone
      // elsewhere (a run clicking the desktop), no press on the disabled window would bring it
      // back, and no key would reach the program.
      if (static_cast<short>(LOWORD(lp)) == HTERROR && is_button_down(HIWORD(lp)) &&
          disabled_by_grab(hwnd)) {
        bring_grab_to_front();
      }
      break;
    case WM_DISPLAYCHANGE:
      refresh_published_screen();  // for a playback under way
      break;
    case WM_GETMINMAXINFO:
      limit_tracking(hwnd, window, *reinterpret_cast<MINMAXINFO*>(lp));
      return 0;
    case WM_ACTIVATE:
    case WM_ENABLE:
      // Disabled by a grab or a message box, or another window activated over it: no leave
      // reaches a lit button then.
      recheck_buttons(window);
      // Activated while the grab disables it (restored by the user, say): the holder comes
      // over it once this activation is through.
      if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && disabled_by_grab(hwnd)) {
        PostMessageW(hwnd, WM_APP_GRAB_FRONT, 0, 0);
      }
      if (msg == WM_ACTIVATE && on_activate(hwnd, static_cast<WindowPeer&>(*peer_of(window)), wp)) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace win32
