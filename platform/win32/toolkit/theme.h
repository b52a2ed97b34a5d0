#pragma once

#include <windows.h>

#include <map>

#include "platform/win32/handles.h"
#include "ui/toolkit/style.h"
#include "ui/toolkit/widget.h"

// The program's colours as GDI sees them.
namespace win32 {

constexpr COLORREF colorref(ui::Color c) { return RGB(c.r, c.g, c.b); }

// The colour a widget stands on: its nearest panel's, or the window's.
ui::Color background_of(const ui::Widget& widget);
// The colour a container paints its own area in (a panel's, or what it stands on).
ui::Color area_color(const ui::Widget& container);

// Solid brushes made once per colour and kept until the backend goes.
class BrushCache {
 public:
  HBRUSH get(ui::Color color);

 private:
  std::map<COLORREF, UniqueBrush> brushes_;
};

// Sizes given at 96 DPI, in pixels at `dpi`.
inline int scale(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }
// The other way: device pixels at `dpi` to the model's 96-DPI pixels.
inline int unscale(int value, UINT dpi) { return MulDiv(value, 96, static_cast<int>(dpi)); }

}  // namespace win32
