#include <windows.h>

#include "platform/win32/toolkit/common_controls.h"
#include "platform/win32/toolkit/owner_draw.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// What the controls tell their container: the user's changes go back into the model, and the
// container answers how a control is to be drawn.
namespace win32 {

namespace {

// Posted to a window for a Return (IDOK) or Escape (IDCANCEL) that the dialog manager reported.
constexpr UINT WM_APP_DIALOG_KEY = WM_APP + 4;

std::string combo_item(HWND combo, LRESULT index) {
  const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return to_utf8(text);
}

}  // namespace

std::optional<LRESULT> Win32Backend::on_container_message(HWND hwnd, UINT msg, WPARAM wp,
                                                          LPARAM lp) {
  switch (msg) {
    case WM_DESTROY:
      if (hwnd == main_hwnd_) {
        main_hwnd_ = nullptr;
        if (loop_running_) PostQuitMessage(0);
      }
      return std::nullopt;
    case WM_COMMAND:
      if (lp) {
        on_command(reinterpret_cast<HWND>(lp), HIWORD(wp));
      } else if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
        // Return and Escape, as the dialog manager of the event loop reports them. They act once
        // the key's own message is through: a window they close then hands the focus on at the
        // time of acting. Under X a focus request bears the time of the message being handled,
        // and one bearing the key's time is refused when the window took the focus after the key
        // was pressed (a key pressed the moment the window appeared), which leaves no window
        // that hears the keyboard.
        PostMessageW(hwnd, WM_APP_DIALOG_KEY, LOWORD(wp), 0);
      } else if (HIWORD(wp) == 0) {
        on_menu_command(hwnd, LOWORD(wp));
      }
      return 0;
    case WM_APP_DIALOG_KEY:
      on_dialog_key(hwnd, wp == IDOK ? ui::DialogKey::Return : ui::DialogKey::Escape);
      return 0;
    case WM_HSCROLL:
      if (lp) on_scroll(reinterpret_cast<HWND>(lp));
      return 0;
    case WM_DRAWITEM:
      on_draw_item(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
      return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
      return on_color(reinterpret_cast<HWND>(lp), reinterpret_cast<HDC>(wp), msg);
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (ui::Widget* frame = widget_of(hwnd); frame && frame->kind() == ui::WidgetKind::Frame) {
        paint_frame_of(*frame, hwnd, msg == WM_PRINTCLIENT ? reinterpret_cast<HDC>(wp) : nullptr);
        return 0;
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

void Win32Backend::paint_frame_of(ui::Widget& frame, HWND hwnd, HDC into) {
  const auto& model = static_cast<const ui::Frame&>(frame);
  std::optional<COLORREF> panel;
  if (model.style() == ui::FrameStyle::Panel) panel = colorref(ui::theme::PANEL);
  const COLORREF background = colorref(background_of(frame));
  const int radius = scale(ui::theme::CORNER_RADIUS, dpi_of(frame));
  if (into) {
    paint_frame(hwnd, into, background, panel, radius);
    return;
  }
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hwnd, &paint);
  paint_frame(hwnd, dc, background, panel, radius);
  EndPaint(hwnd, &paint);
}

void Win32Backend::on_command(HWND control, UINT code) {
  ui::Widget* widget = widget_of(control);
  if (!widget) return;
  WidgetPeer* peer = peer_of(*widget);
  // A command may destroy the widget; it lives until the command is done.
  const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
  switch (widget->kind()) {
    case ui::WidgetKind::Entry:
      if (code == EN_CHANGE && !peer->quiet) {
        const std::string text = to_utf8(window_text(control));
        if (text != widget->text()) guarded([&] { widget->text_from_user(text); });
      }
      break;
    case ui::WidgetKind::ComboBox:
      if (peer->quiet) break;
      if (code == CBN_EDITCHANGE) {
        const std::string text = to_utf8(window_text(control));
        guarded([&] { widget->text_from_user(text); });
      } else if (code == CBN_SELCHANGE) {
        // The edit shows the picked item only after this notification: read the item itself.
        const auto index = SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (index != CB_ERR) {
          const std::string text = combo_item(control, index);
          guarded([&] { widget->text_from_user(text); });
        }
      }
      break;
    case ui::WidgetKind::RadioButton:
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
        guarded([&] { static_cast<ui::RadioButton&>(*widget).select(); });
      }
      break;
    case ui::WidgetKind::CheckBox:
      if (code == BN_CLICKED) guarded([&] { static_cast<ui::CheckBox&>(*widget).toggle(); });
      break;
    case ui::WidgetKind::Button:
      // A quick second click of an owner-drawn button comes as a double click: a click too.
      if (code == BN_CLICKED || code == BN_DOUBLECLICKED) {
        guarded([&] { static_cast<ui::Button&>(*widget).invoke(); });
      }
      break;
    default:
      break;
  }
}

// Another program (an automation or accessibility tool) set what the control shows: that is the
// text that counts, as if the user had typed it.
void Win32Backend::on_text_set(HWND control) {
  ui::Widget* widget = widget_of(control);
  if (!widget || !widget->alive()) return;
  const std::string text = to_utf8(window_text(control));
  if (text == widget->text()) return;
  const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
  guarded([&] { widget->text_from_user(text); });
}

void Win32Backend::on_dialog_key(HWND hwnd, ui::DialogKey key) {
  ui::Widget* widget = widget_of(hwnd);
  if (!widget || widget->kind() != ui::WidgetKind::Window) return;
  const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
  guarded([&] { static_cast<ui::Window&>(*widget).dialog_key(key); });
}

void Win32Backend::on_menu_command(HWND hwnd, UINT id) {
  ui::Widget* widget = widget_of(hwnd);
  if (!widget || widget->kind() != ui::WidgetKind::Window) return;
  auto& peer = static_cast<WindowPeer&>(*peer_of(*widget));
  auto found = peer.menu_commands.find(id);
  if (found == peer.menu_commands.end() || !found->second) return;
  // A copy: the command may replace the menu, or close the window.
  const std::function<void()> command = found->second;
  const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
  guarded(command);
}

void Win32Backend::on_scroll(HWND control) {
  ui::Widget* widget = widget_of(control);
  if (!widget || widget->kind() != ui::WidgetKind::Slider) return;
  auto& slider = static_cast<ui::Slider&>(*widget);
  const auto position = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
  if (position == slider.step_index()) return;
  const double value =
      slider.from() + position * (slider.to() - slider.from()) / std::max(1, slider.steps());
  const std::shared_ptr<ui::Widget> keep = widget->shared_from_this();
  guarded([&] { slider.move_to(value); });
}

LRESULT Win32Backend::on_color(HWND control, HDC dc, UINT msg) {
  ui::Widget* widget = widget_of(control);
  const bool entry_like = !widget ? msg == WM_CTLCOLOREDIT  // the edit inside a combo box
                                  : widget->kind() == ui::WidgetKind::Entry ||
                                        widget->kind() == ui::WidgetKind::ComboBox;
  if (entry_like) {
    SetTextColor(dc, colorref(ui::theme::TEXT));
    SetBkColor(dc, colorref(ui::theme::ENTRY_BACKGROUND));
    return reinterpret_cast<LRESULT>(brushes_.get(ui::theme::ENTRY_BACKGROUND));
  }
  ui::Color text = ui::theme::TEXT;
  ui::Color background = ui::theme::WINDOW;
  if (widget) {
    background = background_of(*widget);
    if (widget->kind() == ui::WidgetKind::Label) {
      const auto& label = static_cast<const ui::Label&>(*widget);
      if (label.text_color()) text = *label.text_color();
    }
  }
  SetTextColor(dc, colorref(text));
  SetBkColor(dc, colorref(background));
  return reinterpret_cast<LRESULT>(brushes_.get(background));
}

void Win32Backend::on_draw_item(const DRAWITEMSTRUCT& item) {
  ui::Widget* widget = widget_of(item.hwndItem);
  if (!widget || widget->kind() != ui::WidgetKind::Button) return;
  const auto& button = static_cast<const ui::Button&>(*widget);
  const ui::ButtonColors& colors = button.colors();
  const bool enabled = button.enabled() && !(item.itemState & ODS_DISABLED);
  const bool lit = peer_of(button)->hover || (item.itemState & ODS_SELECTED);
  const UINT dpi = dpi_of(button);
  ButtonLook look{};
  look.background = colorref(background_of(button));
  look.face = colorref(!enabled ? ui::theme::BUTTON_DISABLED_FACE
                       : lit    ? colors.hover
                                : colors.face);
  look.text = colorref(enabled ? colors.text : ui::theme::BUTTON_DISABLED_TEXT);
  look.radius = scale(ui::theme::CORNER_RADIUS, dpi);
  look.font = fonts_.get(font_of(button), dpi);
  paint_button(item, look);
}

}  // namespace win32
