#include "platform/win32/toolkit/owner_draw.h"

#include <algorithm>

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

// The symbols the program's buttons show as their whole text, drawn as shapes by the button
// itself when its font has no glyph for them.
enum class Symbol { None, Square, Circle };

Symbol symbol_of(const std::wstring& text) {
  if (text == L"\u2B1B") return Symbol::Square;  // BLACK LARGE SQUARE
  if (text == L"\u2B24") return Symbol::Circle;  // BLACK LARGE CIRCLE
  return Symbol::None;
}

bool font_has_glyph(HDC dc, wchar_t character) {
  WORD glyph = 0;
  return GetGlyphIndicesW(dc, &character, 1, &glyph, GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR &&
         glyph != 0xFFFF;
}

// A filled square or circle in the text colour, centred, about as large as the font's capitals.
void draw_symbol(HDC dc, const RECT& area, Symbol symbol, COLORREF color) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const int side = std::max(4, static_cast<int>(metrics.tmAscent * 9 / 10));
  const int left = (area.left + area.right - side) / 2;
  const int top = (area.top + area.bottom - side) / 2;
  UniqueBrush brush(CreateSolidBrush(color));
  UniquePen pen(CreatePen(PS_SOLID, 1, color));
  SelectedObject with_brush(dc, brush.get());
  SelectedObject with_pen(dc, pen.get());
  if (symbol == Symbol::Square) {
    Rectangle(dc, left, top, left + side, top + side);
  } else {
    Ellipse(dc, left, top, left + side, top + side);
  }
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
  if (const Symbol symbol = symbol_of(text);
      symbol != Symbol::None && !font_has_glyph(dc, text.front())) {
    draw_symbol(dc, area, symbol, look.text);
  } else {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &text_area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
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
