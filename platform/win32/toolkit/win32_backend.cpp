#include "platform/win32/toolkit/win32_backend.h"

#include <stdexcept>

#include "platform/win32/factories.h"
#include "platform/win32/toolkit/common_controls.h"
#include "platform/win32/wide.h"

namespace win32 {

Win32Backend::Win32Backend()
    : ui_thread_(GetCurrentThreadId()), instance_(GetModuleHandleW(nullptr)) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  wake_event_.reset(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!wake_event_) throw std::runtime_error(last_error_text("Cannot create an event"));
  window_brush_.reset(CreateSolidBrush(colorref(ui::theme::WINDOW)));
  register_classes();
  hidden_window_.reset(create_hidden_window());
  hidden_.store(hidden_window_.get());
}

Win32Backend::~Win32Backend() {
  shut_down();
  // Windows whose widgets outlive the backend must not call back into it.
  timers_.clear();
  unregister_classes();
}

std::unique_ptr<ui::Backend> make_toolkit() { return std::make_unique<Win32Backend>(); }

ui::Size Win32Backend::measure_text(const ui::Font& font, std::string_view text) const {
  return fonts_.measure(font, text);
}

void Win32Backend::attach(ui::Widget& widget) {
  if (widget.kind() == ui::WidgetKind::Window) {
    attach_window(static_cast<ui::Window&>(widget));
  } else {
    attach_control(widget);
  }
}

void Win32Backend::update(ui::Widget& widget, ui::Change what) {
  WidgetPeer* peer = peer_of(widget);
  if (!peer || !peer->hwnd) return;
  if (widget.kind() != ui::WidgetKind::Window) {
    update_control(widget, *peer, what);
    return;
  }
  auto& window = static_cast<ui::Window&>(widget);
  auto& window_peer = static_cast<WindowPeer&>(*peer);
  switch (what) {
    case ui::Change::Text:
      SetWindowTextW(peer->hwnd.get(), to_wide(window.title()).c_str());
      break;
    case ui::Change::Geometry:
      apply_window_geometry(window, window_peer);
      break;
    case ui::Change::Transient:
      // A child window is owned by its owner from the start, which keeps it above; the owner
      // changes only for a different window.
      if (const ui::Window* target = window.transient_for()) {
        HWND above = hwnd_of(*target);
        if (above && GetWindow(peer->hwnd.get(), GW_OWNER) != above) {
          SetWindowLongPtrW(peer->hwnd.get(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(above));
        }
      }
      break;
    case ui::Change::Menu:
      apply_menu(window, window_peer);
      break;
    case ui::Change::Enabled:
      EnableWindow(peer->hwnd.get(), window.enabled());
      break;
    default:
      break;
  }
}

void Win32Backend::detach(ui::Widget& widget) {
  WidgetPeer* peer = peer_of(widget);
  if (!peer) return;
  HWND hwnd = peer->hwnd.get();
  widgets_.erase(hwnd);
  pending_layouts_.erase(hwnd);
  if (widget.kind() == ui::WidgetKind::Window) {
    detach_window(static_cast<ui::Window&>(widget), static_cast<WindowPeer&>(*peer));
  }
  peer->hwnd.reset();
}

HWND Win32Backend::hwnd_of(const ui::Widget& widget) const {
  WidgetPeer* peer = peer_of(widget);
  return peer ? peer->hwnd.get() : nullptr;
}

ui::Widget* Win32Backend::widget_of(HWND hwnd) const {
  auto found = widgets_.find(hwnd);
  return found == widgets_.end() ? nullptr : found->second;
}

WidgetPeer* Win32Backend::peer_of(const ui::Widget& widget) const {
  return dynamic_cast<WidgetPeer*>(widget.peer());
}

UINT Win32Backend::dpi_of(const ui::Widget& widget) const {
  const ui::Widget* top = &widget;
  while (top->kind() != ui::WidgetKind::Window && top->parent()) top = top->parent();
  HWND hwnd = hwnd_of(*top);
  const UINT dpi = hwnd ? GetDpiForWindow(hwnd) : 0;
  return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

void Win32Backend::guarded(const std::function<void()>& handler) {
  try {
    ui::dispatch(*this, handler);
  } catch (...) {
    // Only the error box itself failing gets here; the window procedure must still return.
  }
}

}  // namespace win32
