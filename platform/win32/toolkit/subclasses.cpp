#include "platform/win32/toolkit/subclasses.h"

#include <algorithm>

#include "platform/win32/toolkit/common_controls.h"
#include "platform/win32/toolkit/fonts.h"
#include "platform/win32/toolkit/subclass_chain.h"
#include "platform/win32/toolkit/theme.h"

namespace win32 {

namespace {

constexpr UINT_PTR HOVER_SUBCLASS = 1;
constexpr UINT_PTR ENTRY_SUBCLASS = 2;
constexpr UINT_PTR PLACEHOLDER_SUBCLASS = 3;
constexpr UINT_PTR SET_TEXT_SUBCLASS = 4;
constexpr int ENTRY_TEXT_INSET = 5;  // 96-DPI pixels left and right of the text
constexpr UINT_PTR HOVER_TIMER = 0x4D48;
constexpr UINT HOVER_RECHECK_MS = 150;
// Looks in a row that find the pointer where it was before the looks stop: a pointer at rest
// has no leave to miss, and a look every 150 ms would wake the program for nothing for as long
// as it rests there. Any move over the button starts them again; a move off it onto the window
// or a panel, an activation and a change of enabled state recheck the button by themselves.
constexpr int HOVER_STILL_LOOKS = 3;

void watch_hover(HWND button, WidgetPeer& peer) {
  auto& watch = peer.hover_watch;
  watch.still = 0;
  if (!watch.on) watch.on = SetTimer(button, HOVER_TIMER, HOVER_RECHECK_MS, nullptr) != 0;
}

void stop_watching_hover(HWND button, WidgetPeer& peer) {
  if (peer.hover_watch.on) KillTimer(button, HOVER_TIMER);
  peer.hover_watch.on = false;
}

// One look: false once the button is dark or the pointer has rested long enough.
bool keep_watching_hover(HWND button, WidgetPeer& peer) {
  recheck_hover(button, peer);
  if (!peer.hover) return false;
  auto& watch = peer.hover_watch;
  POINT at{};
  GetCursorPos(&at);
  watch.still = at.x == watch.seen.x && at.y == watch.seen.y ? watch.still + 1 : 0;
  watch.seen = at;
  return watch.still < HOVER_STILL_LOOKS;
}

LRESULT CALLBACK hover_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
  auto* peer = reinterpret_cast<WidgetPeer*>(data);
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!peer->hover) {
        peer->hover = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
        TrackMouseEvent(&track);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      // The leave does not always come (a window closing under the pointer can leave the
      // tracking behind): while lit and while the pointer moves, the button also looks where
      // the pointer is.
      watch_hover(hwnd, *peer);
      break;
    case WM_MOUSELEAVE:
      peer->hover = false;
      stop_watching_hover(hwnd, *peer);
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_TIMER:
      if (wp != HOVER_TIMER) break;
      if (!keep_watching_hover(hwnd, *peer)) stop_watching_hover(hwnd, *peer);
      return 0;
    case WM_CAPTURECHANGED:
      // A press ends with the pointer anywhere; no leave follows one that ended elsewhere.
      recheck_hover(hwnd, *peer);
      break;
    case WM_NCDESTROY:
      stop_watching_hover(hwnd, *peer);
      remove_subclass(hwnd, hover_proc, HOVER_SUBCLASS);
      break;
    default:
      break;
  }
  return call_next_proc(hwnd, msg, wp, lp);
}

// The edit of an entry has a border; the edit inside a combo box is framed by the combo box.
enum EditFrame : DWORD_PTR { BORDERED = 1, INNER = 0 };

// Space between the window's edge and the text area, in device pixels.
RECT entry_insets(HWND edit, int height, DWORD_PTR frame) {
  const UINT dpi = GetDpiForWindow(edit);
  auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  const int text_height = font ? line_height(font) : scale(16, dpi);
  const int border = frame == BORDERED ? 1 : 0;
  const int vertical = std::max(border, (height - text_height) / 2);
  const int horizontal = frame == BORDERED ? border + scale(ENTRY_TEXT_INSET, dpi) : 0;
  return {horizontal, vertical, horizontal, height - vertical - text_height};
}

void paint_entry_frame(HWND edit, DWORD_PTR frame) {
  HDC dc = GetWindowDC(edit);
  if (!dc) return;
  RECT outer{};
  GetWindowRect(edit, &outer);
  OffsetRect(&outer, -outer.left, -outer.top);
  const RECT insets = entry_insets(edit, outer.bottom, frame);
  ExcludeClipRect(dc, insets.left, insets.top, outer.right - insets.right,
                  outer.bottom - std::max(0L, insets.bottom));
  UniqueBrush background(CreateSolidBrush(colorref(ui::theme::ENTRY_BACKGROUND)));
  UniqueBrush border(CreateSolidBrush(colorref(ui::theme::ENTRY_BORDER)));
  FillRect(dc, &outer, background.get());
  if (frame == BORDERED) FrameRect(dc, &outer, border.get());
  ReleaseDC(edit, dc);
}

LRESULT CALLBACK entry_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR frame) {
  switch (msg) {
    case WM_NCCALCSIZE: {
      auto* area = reinterpret_cast<RECT*>(lp);  // rgrc[0] when wp is TRUE: the same place
      const RECT insets = entry_insets(hwnd, area->bottom - area->top, frame);
      area->left += insets.left;
      area->top += insets.top;
      area->right -= insets.right;
      area->bottom -= std::max(0L, insets.bottom);
      if (area->bottom < area->top) area->bottom = area->top;
      return 0;
    }
    case WM_NCPAINT:
      paint_entry_frame(hwnd, frame);
      return 0;
    case WM_SETFONT: {
      const LRESULT result = call_next_proc(hwnd, msg, wp, lp);
      // The text area depends on the font's height.
      SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return result;
    }
    case WM_NCDESTROY:
      remove_subclass(hwnd, entry_proc, ENTRY_SUBCLASS);
      break;
    default:
      break;
  }
  return call_next_proc(hwnd, msg, wp, lp);
}

// The hint sits where the text would begin. Painted whole here: the common controls' own cue
// banner has its own grey and is not drawn while the entry has the focus.
void paint_placeholder(HWND edit, const WidgetPeer& peer) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(edit, &paint);
  RECT client{};
  GetClientRect(edit, &client);
  const UniqueBrush background(CreateSolidBrush(colorref(ui::theme::ENTRY_BACKGROUND)));
  FillRect(dc, &client, background.get());
  RECT text = client;
  SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
  auto font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
  const HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  SetTextColor(dc, colorref(ui::theme::PLACEHOLDER));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, peer.placeholder.c_str(), static_cast<int>(peer.placeholder.size()), &text,
            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
  if (old_font) SelectObject(dc, old_font);
  EndPaint(edit, &paint);
}

LRESULT CALLBACK placeholder_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                  DWORD_PTR data) {
  const auto& peer = *reinterpret_cast<const WidgetPeer*>(data);
  switch (msg) {
    case WM_PAINT:
      if (!peer.placeholder.empty() && GetWindowTextLengthW(hwnd) == 0) {
        paint_placeholder(hwnd, peer);
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_NCDESTROY:
      remove_subclass(hwnd, placeholder_proc, PLACEHOLDER_SUBCLASS);
      break;
    default:
      break;
  }
  return call_next_proc(hwnd, msg, wp, lp);
}

// Messages that set what the control shows without a notification the backend would hear.
bool sets_text(UINT msg) {
  return msg == WM_SETTEXT || msg == CB_SETCURSEL || msg == CB_SELECTSTRING;
}

LRESULT CALLBACK set_text_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                               DWORD_PTR data) {
  if (sets_text(msg)) {
    const LRESULT result = call_next_proc(hwnd, msg, wp, lp);
    auto& peer = *reinterpret_cast<WidgetPeer*>(data);
    if (!peer.quiet && peer.text_set) peer.text_set();
    return result;
  }
  if (msg == WM_NCDESTROY) remove_subclass(hwnd, set_text_proc, SET_TEXT_SUBCLASS);
  return call_next_proc(hwnd, msg, wp, lp);
}

}  // namespace

void draw_placeholder(HWND edit, WidgetPeer& peer) {
  add_subclass(edit, placeholder_proc, PLACEHOLDER_SUBCLASS, reinterpret_cast<DWORD_PTR>(&peer));
}

// A drop-down list's edit is a window of its own that can be sent text too.
void follow_text_set(HWND control, WidgetPeer& peer) {
  const auto data = reinterpret_cast<DWORD_PTR>(&peer);
  add_subclass(control, set_text_proc, SET_TEXT_SUBCLASS, data);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (GetComboBoxInfo(control, &info) && info.hwndItem) {
    add_subclass(info.hwndItem, set_text_proc, SET_TEXT_SUBCLASS, data);
  }
}

bool pointer_over(HWND control) {
  POINT at{};
  if (!GetCursorPos(&at)) return false;
  RECT area{};
  GetWindowRect(control, &area);
  if (!PtInRect(&area, at)) return false;
  // A window opened over it disables its window (a grab, a message box) or deactivates it, and
  // a disabled window takes no pointer.
  return IsWindowEnabled(GetAncestor(control, GA_ROOT)) != FALSE;
}

void recheck_hover(HWND button, WidgetPeer& peer) {
  if (!peer.hover || pointer_over(button)) return;
  peer.hover = false;
  InvalidateRect(button, nullptr, FALSE);
}

void track_hover(HWND button, WidgetPeer& peer) {
  add_subclass(button, hover_proc, HOVER_SUBCLASS, reinterpret_cast<DWORD_PTR>(&peer));
}

void frame_entry(HWND edit) { add_subclass(edit, entry_proc, ENTRY_SUBCLASS, BORDERED); }

void centre_combo_text(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(combo, &info) || !info.hwndItem) return;
  add_subclass(info.hwndItem, entry_proc, ENTRY_SUBCLASS, INNER);
  SetWindowPos(info.hwndItem, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace win32
