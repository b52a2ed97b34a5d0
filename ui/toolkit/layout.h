#pragma once

#include "ui/toolkit/backend.h"
#include "ui/toolkit/geometry.h"
#include "ui/toolkit/widget.h"

// Pack and grid geometry, as pure functions over the widget tree. Sizes in 96-DPI pixels.
namespace ui {

// The size a widget asks for: its requested width/height where set, otherwise its natural size
// (text extent plus the kind's padding, or the size its packed/gridded children need).
Size requested_size(const Widget& widget, const TextMeasure& measure);

// The size a container's packed and gridded children need, at their requested sizes with their
// pads: for a window, the smallest client area in which no widget is squeezed.
Size content_size(const Widget& container, const TextMeasure& measure);

// Places the managed children of `container` inside a client area of `size`, recursively,
// setting each descendant's rect() relative to its parent.
void layout_children(Widget& container, Size size, const TextMeasure& measure);

// Lays out a window's whole tree in its client size.
void layout_window(Window& window, const TextMeasure& measure);

// Absolute rectangle of a widget inside its window's client area.
Rect window_rect(const Widget& widget);

}  // namespace ui
