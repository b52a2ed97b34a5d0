#pragma once

#include <windows.h>

#include <optional>
#include <string>

// Painting of the themed parts that Win32 has no look for: rounded buttons and panels.
namespace win32 {

struct ButtonLook {
  COLORREF background;  // what the button stands on, seen in its rounded corners
  COLORREF face;
  COLORREF text;
  int radius;  // corner radius in device pixels
  HFONT font;
};

// Draws an owner-drawn BUTTON: rounded face, its window text centred with no "&" prefixes. A
// text that is one of the program's symbols (U+2B1B, U+2B24) and that the font has no glyph for
// is drawn as that shape instead, filled in the text colour.
void paint_button(const DRAWITEMSTRUCT& item, const ButtonLook& look);

// Paints a frame's client area: the colour it stands on, then (for a panel) a rounded panel.
void paint_frame(HWND frame, HDC dc, COLORREF background, std::optional<COLORREF> panel,
                 int radius);

}  // namespace win32
