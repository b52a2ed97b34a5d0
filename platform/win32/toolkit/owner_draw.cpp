#include "platform/win32/toolkit/owner_draw.h"

#include "platform/win32/handles.h"
#include "platform/win32/wide.h"

namespace win32 {

namespace {

void fill(HDC dc, const RECT& area, COLORREF color) {
  UniqueBrush brush(CreateSolidBrush(color));
  FillRect(dc, &area, brush.get());
}

// A filled rounded rectangle whose outline is its fill colour (GDI draws no anti-aliasing).
void round_fill(HDC dc, const RECT& area, COLORREF color, int radius) {
  UniqueBrush brush(CreateSolidBrush(color));
  UniquePen pen(CreatePen(PS_SOLID, 1, color));
  SelectedObject with_brush(dc, brush.get());
  SelectedObject with_pen(dc, pen.get());
  const int diameter = radius * 2;
  RoundRect(dc, area.left, area.top, area.right, area.bottom, diameter, diameter);
}

}  // namespace

void paint_button(const DRAWITEMSTRUCT& item, const ButtonLook& look) {
  HDC dc = item.hDC;
  const RECT area = item.rcItem;
  fill(dc, area, look.background);
  round_fill(dc, area, look.face, look.radius);
  std::wstring text = window_text(item.hwndItem);
  SelectedObject font(dc, look.font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, look.text);
  RECT text_area = area;
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_area,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
    RECT focus = area;
    InflateRect(&focus, -look.radius / 2 - 2, -3);
    DrawFocusRect(dc, &focus);
  }
}

void paint_frame(HWND frame, HDC dc, COLORREF background, std::optional<COLORREF> panel,
                 int radius) {
  RECT area{};
  GetClientRect(frame, &area);
  fill(dc, area, background);
  if (panel) round_fill(dc, area, *panel, radius);
}

}  // namespace win32
