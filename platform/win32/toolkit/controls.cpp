#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "platform/win32/toolkit/accessible_name.h"
#include "platform/win32/toolkit/class_names.h"
#include "platform/win32/toolkit/common_controls.h"
#include "platform/win32/toolkit/subclasses.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// The child windows behind the widgets: which control each kind is, and keeping it in step with
// the model.
namespace win32 {

namespace {

struct ControlTraits {
  const wchar_t* window_class;
  DWORD style;
  DWORD ex_style = 0;
  bool has_text = true;
};

ControlTraits traits_of(ui::WidgetKind kind) {
  switch (kind) {
    case ui::WidgetKind::Frame:
      return {FRAME_CLASS, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, false};
    case ui::WidgetKind::Label:
      // Centred like the text of a label in its own box; "&" is shown, not an access key.
      return {WC_STATICW, SS_NOPREFIX | SS_CENTER | SS_CENTERIMAGE};
    case ui::WidgetKind::Entry:
      return {WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP, 0, false};
    case ui::WidgetKind::ComboBox:
      return {WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0, false};
    case ui::WidgetKind::RadioButton:
      // Not an automatic radio button: the shared variable decides which one is checked.
      return {WC_BUTTONW, BS_RADIOBUTTON | WS_TABSTOP};
    case ui::WidgetKind::CheckBox:
      return {WC_BUTTONW, BS_CHECKBOX | WS_TABSTOP};
    case ui::WidgetKind::Button:
      return {WC_BUTTONW, BS_OWNERDRAW | WS_TABSTOP};
    case ui::WidgetKind::Slider:
      // The thumb's length is ours (scale_thumb), not derived by the control from its height.
      return {TRACKBAR_CLASSW, TBS_HORZ | TBS_NOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP, 0, false};
    case ui::WidgetKind::Window:
      break;
  }
  throw std::logic_error("a window is not a control");
}

}  // namespace

void Win32Backend::attach_control(ui::Widget& widget) {
  HWND parent = widget.parent() ? hwnd_of(*widget.parent()) : nullptr;
  if (!parent) throw std::logic_error("a widget's parent has no window");
  auto made = std::make_unique<WidgetPeer>();
  WidgetPeer& peer = *made;
  widget.set_peer(std::move(made));
  peer.hwnd.reset(create_control(widget, parent));
  HWND hwnd = peer.hwnd.get();
  widgets_[hwnd] = &widget;
  apply_font(widget, hwnd, false);
  scale_thumb(widget, hwnd);
  peer.text_set = [this, hwnd] { on_text_set(hwnd); };
  switch (widget.kind()) {
    case ui::WidgetKind::Entry:
      frame_entry(hwnd);
      draw_placeholder(hwnd, peer);
      follow_text_set(hwnd, peer);
      set_placeholder(widget, peer);
      set_control_text(widget, peer);
      break;
    case ui::WidgetKind::ComboBox:
      centre_combo_text(hwnd);
      follow_text_set(hwnd, peer);
      set_control_value(widget, peer);
      break;
    case ui::WidgetKind::RadioButton:
    case ui::WidgetKind::CheckBox:
    case ui::WidgetKind::Slider:
      set_control_value(widget, peer);
      break;
    case ui::WidgetKind::Button:
      track_hover(hwnd, peer);
      break;
    default:
      break;
  }
  if (widget.kind() != ui::WidgetKind::Frame) give_accessible_name(hwnd);
  if (!widget.enabled()) EnableWindow(hwnd, FALSE);
}

// The control and, for a drop-down list, the edit inside it: the one a screen reader is on.
void Win32Backend::give_accessible_name(HWND control) {
  const auto name = [this, control] {
    const ui::Widget* widget = widget_of(control);
    return widget && widget->alive() ? to_wide(widget->accessible_name()) : std::wstring();
  };
  name_for_screen_readers(control, com_, name);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info) && info.hwndItem)
    name_for_screen_readers(info.hwndItem, com_, name);
}

HWND Win32Backend::create_control(ui::Widget& widget, HWND parent) {
  const ControlTraits traits = traits_of(widget.kind());
  const std::wstring text = traits.has_text ? to_wide(widget.text()) : std::wstring();
  // Notifications name the control by its window, so the id only has to fit in 16 bits.
  const auto id = static_cast<INT_PTR>(next_control_id_++ % 0x7F00 + 0x80);
  // Laid out later, and shown then (place_children): a window made visible costs more to make
  // under Wine than one that appears with its first place.
  HWND hwnd =
      CreateWindowExW(traits.ex_style, traits.window_class, text.c_str(), WS_CHILD | traits.style,
                      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(id), instance_, this);
  if (!hwnd) throw std::runtime_error(last_error_text("Cannot create a control"));
  return hwnd;
}

ui::Font Win32Backend::font_of(const ui::Widget& widget) const {
  if (widget.kind() == ui::WidgetKind::Label) {
    const auto& label = static_cast<const ui::Label&>(widget);
    if (label.font()) return *label.font();
  }
  return ui::Font{};
}

void Win32Backend::apply_font(ui::Widget& widget, HWND hwnd, bool redraw) {
  if (widget.kind() == ui::WidgetKind::Frame) return;
  HFONT font = fonts_.get(font_of(widget), dpi_of(widget));
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
}

// The entry draws the hint itself; the cue banner tells it to screen readers.
void Win32Backend::set_placeholder(ui::Widget& widget, WidgetPeer& peer) {
  if (widget.kind() != ui::WidgetKind::Entry) return;
  peer.placeholder = to_wide(static_cast<ui::Entry&>(widget).placeholder());
  SendMessageW(peer.hwnd.get(), EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(peer.placeholder.c_str()));
}

void Win32Backend::scale_thumb(ui::Widget& widget, HWND hwnd) {
  if (widget.kind() != ui::WidgetKind::Slider) return;
  SendMessageW(hwnd, TBM_SETTHUMBLENGTH,
               static_cast<WPARAM>(scale(ui::theme::SLIDER_THUMB_LENGTH, dpi_of(widget))), 0);
}

void Win32Backend::update_control(ui::Widget& widget, WidgetPeer& peer, ui::Change what) {
  HWND hwnd = peer.hwnd.get();
  switch (what) {
    case ui::Change::Text:
      set_control_text(widget, peer);
      break;
    case ui::Change::Enabled:
      // A disabled window hears nothing of the pointer leaving: it starts unlit again.
      peer.hover = false;
      EnableWindow(hwnd, widget.enabled());
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case ui::Change::Value:
      set_control_value(widget, peer);
      break;
    case ui::Change::Style:
      apply_font(widget, hwnd);
      set_placeholder(widget, peer);
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    default:
      break;
  }
}

void Win32Backend::set_control_text(ui::Widget& widget, WidgetPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  const std::wstring text = to_wide(widget.text());
  switch (widget.kind()) {
    case ui::WidgetKind::Frame:
    case ui::WidgetKind::Slider:
      return;
    case ui::WidgetKind::ComboBox: {
      const auto index = SendMessageW(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(text.c_str()));
      peer.quiet = true;
      SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      // The list matches without regard to case; the edit shows exactly the model's text.
      if (window_text(hwnd) != text) SetWindowTextW(hwnd, text.c_str());
      peer.quiet = false;
      return;
    }
    default:
      if (window_text(hwnd) == text) return;
      peer.quiet = true;
      SetWindowTextW(hwnd, text.c_str());
      peer.quiet = false;
      InvalidateRect(hwnd, nullptr, TRUE);
      return;
  }
}

void Win32Backend::set_control_value(ui::Widget& widget, WidgetPeer& peer) {
  HWND hwnd = peer.hwnd.get();
  switch (widget.kind()) {
    case ui::WidgetKind::RadioButton: {
      const bool on = static_cast<ui::RadioButton&>(widget).selected();
      SendMessageW(hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    }
    case ui::WidgetKind::CheckBox: {
      const bool on = static_cast<ui::CheckBox&>(widget).checked();
      SendMessageW(hwnd, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    }
    case ui::WidgetKind::Slider: {
      const auto& slider = static_cast<ui::Slider&>(widget);
      SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, 0);
      SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, slider.steps());
      SendMessageW(hwnd, TBM_SETPOS, TRUE, slider.step_index());
      break;
    }
    case ui::WidgetKind::ComboBox: {
      peer.quiet = true;
      SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
      for (const std::string& value : static_cast<ui::ComboBox&>(widget).values()) {
        const std::wstring item = to_wide(value);
        SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      peer.quiet = false;
      set_control_text(widget, peer);
      break;
    }
    default:
      break;
  }
}

void Win32Backend::placed(ui::Window& window) { place_children(window, dpi_of(window)); }

// Moves the container's controls to their rectangles, scaled; frames then place their own.
void Win32Backend::place_children(ui::Widget& container, UINT dpi) {
  const auto& children = container.children();
  HDWP batch = BeginDeferWindowPos(static_cast<int>(children.size()));
  for (const auto& child : children) {
    HWND hwnd = child->kind() == ui::WidgetKind::Window ? nullptr : hwnd_of(*child);
    if (!hwnd) continue;
    const ui::Rect& r = child->rect();
    const int x = scale(r.x, dpi);
    const int y = scale(r.y, dpi);
    const int w = scale(r.x + r.w, dpi) - x;
    int h = scale(r.y + r.h, dpi) - y;
    if (child->kind() == ui::WidgetKind::ComboBox) {
      // A combo box's own height follows its selection field; its window height also holds
      // the list that drops down.
      constexpr int COMBO_FRAME = 6;
      SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(1, h - COMBO_FRAME));
      const auto items = static_cast<int>(static_cast<ui::ComboBox&>(*child).values().size());
      h += scale(20 * std::min(items, 10) + 4, dpi);
    }
    // Shown with its first place; a control on the screen already is only moved.
    constexpr UINT FLAGS = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW;
    if (batch) batch = DeferWindowPos(batch, hwnd, nullptr, x, y, w, h, FLAGS);
    if (!batch) SetWindowPos(hwnd, nullptr, x, y, w, h, FLAGS);
  }
  if (batch) EndDeferWindowPos(batch);
  for (const auto& child : children) {
    if (child->kind() == ui::WidgetKind::Frame) place_children(*child, dpi);
  }
}

}  // namespace win32
