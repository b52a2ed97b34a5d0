#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// Message boxes and window icons.
namespace win32 {

namespace {

UINT icon_of(ui::MessageKind kind) {
  switch (kind) {
    case ui::MessageKind::Error:
      return MB_ICONERROR;
    case ui::MessageKind::Warning:
      return MB_ICONWARNING;
    case ui::MessageKind::Info:
      break;
  }
  return MB_ICONINFORMATION;
}

}  // namespace

void Win32Backend::message_box(ui::MessageKind kind, std::string_view title,
                               std::string_view text) {
  if (message_box_hook_) {
    message_box_hook_(kind, std::string(title), std::string(text));
    return;
  }
  HWND owner = on_ui_thread() ? active_window_of_program() : nullptr;
  // With no window to own it, the box still holds every window of the thread.
  const UINT flags = MB_OK | MB_SETFOREGROUND | icon_of(kind) | (owner ? 0 : MB_TASKMODAL);
  // The owner is given the foreground, and the box takes it from the owner once, as it opens
  // (MB_SETFOREGROUND): a box asked for after a playback is in front even when the playback's
  // last click went to another program. From then on the user is free to go elsewhere: nothing
  // brings the box back over a window they chose.
  if (owner && !IsIconic(owner)) SetForegroundWindow(owner);
  MessageBoxW(owner, to_wide(text).c_str(), to_wide(title).c_str(), flags);
}

void Win32Backend::set_icon(ui::Window& window, const std::string& ico_path) {
  auto* peer = static_cast<WindowPeer*>(peer_of(window));
  if (!peer || !peer->hwnd) return;
  IconPair icons = load_ico_file(ico_path, GetDpiForWindow(peer->hwnd.get()));
  show_icons(peer->hwnd.get(), icons);
  // The icons they replace go once the window no longer shows them.
  peer->icon_big = std::move(icons.big);
  peer->icon_small = std::move(icons.small);
}

void Win32Backend::set_icon_photo(ui::Window& window, const std::string& png_path,
                                  bool default_for_later_windows) {
  auto* peer = static_cast<WindowPeer*>(peer_of(window));
  if (!peer || !peer->hwnd) return;
  std::string png = read_file(png_path);
  IconPair icons = icons_from_png(png, png_path, GetDpiForWindow(peer->hwnd.get()));
  show_icons(peer->hwnd.get(), icons);
  peer->icon_big = std::move(icons.big);
  peer->icon_small = std::move(icons.small);
  if (default_for_later_windows) default_photo_ = std::move(png);
}

}  // namespace win32
