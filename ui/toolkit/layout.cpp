#include "ui/toolkit/layout.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

// Pack follows Tk's packer: the children, in packing order, carve parcels off the sides of a
// shrinking cavity; expansion shares the cavity's leftover space. Grid sizes each column and row
// to its largest cell. All sizes are 96-DPI pixels.
namespace ui {

namespace {

bool horizontal(Side side) { return side == Side::Left || side == Side::Right; }

std::vector<Widget*> packed_children(const Widget& container) {
  std::vector<Widget*> packed;
  for (const auto& child : container.children()) {
    if (child->alive() && child->pack_options()) packed.push_back(child.get());
  }
  std::stable_sort(packed.begin(), packed.end(), [](const Widget* a, const Widget* b) {
    return a->pack_sequence() < b->pack_sequence();
  });
  return packed;
}

std::vector<Widget*> gridded_children(const Widget& container) {
  std::vector<Widget*> gridded;
  for (const auto& child : container.children()) {
    if (child->alive() && child->grid_options()) gridded.push_back(child.get());
  }
  return gridded;
}

// --- Natural sizes of the leaves ---

Size label_size(const Label& label, const TextMeasure& measure) {
  const Size text = measure.measure_text(label.font().value_or(Font{}), label.text());
  return {text.w + 2 * 4, std::max(text.h, 20)};
}

Size leaf_size(const Widget& widget, const TextMeasure& measure) {
  const auto text = [&] { return measure.measure_text(Font{}, widget.text()); };
  switch (widget.kind()) {
    case WidgetKind::Label:
      return label_size(static_cast<const Label&>(widget), measure);
    case WidgetKind::Entry:
    case WidgetKind::ComboBox:
      return {140, 28};
    case WidgetKind::Button:
      return {std::max(text().w + 2 * 12, 100), 28};
    case WidgetKind::RadioButton:
      return {16 + 6 + text().w, std::max(20, text().h)};
    case WidgetKind::CheckBox:
      return {18 + 6 + text().w, std::max(22, text().h)};
    case WidgetKind::Slider:
      return {200, 16};
    default:
      return {0, 0};
  }
}

// Requested sizes within one layout pass: each widget is measured once, however often the
// expansion rules and the levels above ask for it.
class Sizes {
 public:
  explicit Sizes(const TextMeasure& measure) : measure_(measure) {}
  Size of(const Widget& widget);

 private:
  const TextMeasure& measure_;
  std::map<const Widget*, Size> known_;
};

Size container_size(const Widget& container, Sizes& sizes);

Size Sizes::of(const Widget& widget) {
  if (const auto it = known_.find(&widget); it != known_.end()) return it->second;
  Size natural;
  if (widget.kind() == WidgetKind::Window) {
    natural = static_cast<const Window&>(widget).size();
  } else if (widget.kind() == WidgetKind::Frame) {
    natural = container_size(widget, *this);
  } else {
    natural = leaf_size(widget, measure_);
  }
  if (widget.width_request() > 0) natural.w = widget.width_request();
  if (widget.height_request() > 0) natural.h = widget.height_request();
  known_.emplace(&widget, natural);
  return natural;
}

// --- Pack ---

struct Cell {
  Size req;
  Pad padx;
  Pad pady;
};

Cell pack_cell(const Widget& child, Sizes& sizes) {
  const PackOptions& o = *child.pack_options();
  return {sizes.of(child), o.padx, o.pady};
}

// Tk's rule: stacking sides add up along their axis, and each child also needs the space that
// the children before it took across that axis.
Size packed_size(const Widget& container, Sizes& sizes) {
  int width = 0;
  int height = 0;
  int max_width = 0;
  int max_height = 0;
  for (const Widget* child : packed_children(container)) {
    const Cell c = pack_cell(*child, sizes);
    if (horizontal(child->pack_options()->side)) {
      max_height = std::max(max_height, c.req.h + c.pady.total() + height);
      width += c.req.w + c.padx.total();
    } else {
      max_width = std::max(max_width, c.req.w + c.padx.total() + width);
      height += c.req.h + c.pady.total();
    }
  }
  return {std::max(max_width, width), std::max(max_height, height)};
}

// The extra width an expanding child gets: the cavity's leftover width shared equally among the
// expanding left/right children from here on, no more than any later top/bottom child allows.
int x_expansion(const std::vector<Widget*>& order, std::size_t from, int cavity_width,
                Sizes& sizes) {
  int expanding = 0;
  int min_expand = cavity_width;
  for (std::size_t i = from; i < order.size(); ++i) {
    const Cell c = pack_cell(*order[i], sizes);
    const PackOptions& o = *order[i]->pack_options();
    const int child_width = c.req.w + c.padx.total();
    if (!horizontal(o.side)) {
      if (expanding > 0)
        min_expand = std::min(min_expand, (cavity_width - child_width) / expanding);
    } else {
      cavity_width -= child_width;
      if (o.expand) ++expanding;
    }
  }
  if (expanding > 0) min_expand = std::min(min_expand, cavity_width / expanding);
  return std::max(min_expand, 0);
}

int y_expansion(const std::vector<Widget*>& order, std::size_t from, int cavity_height,
                Sizes& sizes) {
  int expanding = 0;
  int min_expand = cavity_height;
  for (std::size_t i = from; i < order.size(); ++i) {
    const Cell c = pack_cell(*order[i], sizes);
    const PackOptions& o = *order[i]->pack_options();
    const int child_height = c.req.h + c.pady.total();
    if (horizontal(o.side)) {
      if (expanding > 0) {
        min_expand = std::min(min_expand, (cavity_height - child_height) / expanding);
      }
    } else {
      cavity_height -= child_height;
      if (o.expand) ++expanding;
    }
  }
  if (expanding > 0) min_expand = std::min(min_expand, cavity_height / expanding);
  return std::max(min_expand, 0);
}

// Offsets of a box of `inner` inside `outer` less its pads, for one axis of an anchor.
enum class Align { Start, Middle, End };

int align(Align a, int outer, int inner, Pad pad) {
  switch (a) {
    case Align::Start:
      return pad.before;
    case Align::End:
      return outer - inner - pad.after;
    case Align::Middle:
    default:
      return pad.before + (outer - inner - pad.total()) / 2;
  }
}

Align horizontal_align(Anchor a) {
  if (a == Anchor::W || a == Anchor::NW || a == Anchor::SW) return Align::Start;
  if (a == Anchor::E || a == Anchor::NE || a == Anchor::SE) return Align::End;
  return Align::Middle;
}

Align vertical_align(Anchor a) {
  if (a == Anchor::N || a == Anchor::NW || a == Anchor::NE) return Align::Start;
  if (a == Anchor::S || a == Anchor::SW || a == Anchor::SE) return Align::End;
  return Align::Middle;
}

// Places a widget of requested size `req` in its parcel, filling or anchored.
Rect place_in_parcel(const Rect& parcel, Size req, Pad padx, Pad pady, bool fill_x, bool fill_y,
                     Anchor anchor) {
  int w = req.w;
  if (fill_x || w > parcel.w - padx.total()) w = parcel.w - padx.total();
  int h = req.h;
  if (fill_y || h > parcel.h - pady.total()) h = parcel.h - pady.total();
  const int x = parcel.x + align(horizontal_align(anchor), parcel.w, w, padx);
  const int y = parcel.y + align(vertical_align(anchor), parcel.h, h, pady);
  return {x, y, std::max(w, 0), std::max(h, 0)};
}

void arrange_packed(Widget& container, Size size, Sizes& sizes) {
  const auto order = packed_children(container);
  Rect cavity{0, 0, size.w, size.h};
  for (std::size_t i = 0; i < order.size(); ++i) {
    Widget& child = *order[i];
    const PackOptions& o = *child.pack_options();
    const Cell c = pack_cell(child, sizes);
    Rect parcel;
    if (!horizontal(o.side)) {
      parcel.w = cavity.w;
      parcel.h = c.req.h + c.pady.total();
      if (o.expand) parcel.h += y_expansion(order, i, cavity.h, sizes);
      cavity.h -= parcel.h;
      if (cavity.h < 0) {
        parcel.h += cavity.h;
        cavity.h = 0;
      }
      parcel.x = cavity.x;
      if (o.side == Side::Top) {
        parcel.y = cavity.y;
        cavity.y += parcel.h;
      } else {
        parcel.y = cavity.y + cavity.h;
      }
    } else {
      parcel.h = cavity.h;
      parcel.w = c.req.w + c.padx.total();
      if (o.expand) parcel.w += x_expansion(order, i, cavity.w, sizes);
      cavity.w -= parcel.w;
      if (cavity.w < 0) {
        parcel.w += cavity.w;
        cavity.w = 0;
      }
      parcel.y = cavity.y;
      if (o.side == Side::Left) {
        parcel.x = cavity.x;
        cavity.x += parcel.w;
      } else {
        parcel.x = cavity.x + cavity.w;
      }
    }
    const bool fill_x = o.fill == Fill::X || o.fill == Fill::Both;
    const bool fill_y = o.fill == Fill::Y || o.fill == Fill::Both;
    child.set_rect(place_in_parcel(parcel, c.req, o.padx, o.pady, fill_x, fill_y, o.anchor));
  }
}

// --- Grid ---

struct GridTracks {
  std::map<int, int> column_widths;
  std::map<int, int> row_heights;
};

GridTracks grid_tracks(const Widget& container, Sizes& sizes) {
  GridTracks tracks;
  for (const Widget* child : gridded_children(container)) {
    const GridOptions& o = *child->grid_options();
    const Size req = sizes.of(*child);
    int& w = tracks.column_widths[o.column];
    w = std::max(w, req.w + o.padx.total());
    int& h = tracks.row_heights[o.row];
    h = std::max(h, req.h + o.pady.total());
  }
  return tracks;
}

int sum(const std::map<int, int>& tracks) {
  int total = 0;
  for (const auto& [index, length] : tracks) total += length;
  return total;
}

// Where each track starts, tracks in index order from 0.
std::map<int, int> track_starts(const std::map<int, int>& tracks) {
  std::map<int, int> starts;
  int at = 0;
  for (const auto& [index, length] : tracks) {
    starts[index] = at;
    at += length;
  }
  return starts;
}

void arrange_gridded(Widget& container, Sizes& sizes) {
  const GridTracks tracks = grid_tracks(container, sizes);
  const auto xs = track_starts(tracks.column_widths);
  const auto ys = track_starts(tracks.row_heights);
  for (Widget* child : gridded_children(container)) {
    const GridOptions& o = *child->grid_options();
    const Rect cell{xs.at(o.column), ys.at(o.row), tracks.column_widths.at(o.column),
                    tracks.row_heights.at(o.row)};
    child->set_rect(
        place_in_parcel(cell, sizes.of(*child), o.padx, o.pady, false, false, o.sticky));
  }
}

Size container_size(const Widget& container, Sizes& sizes) {
  const Size packed = packed_size(container, sizes);
  const GridTracks tracks = grid_tracks(container, sizes);
  return {std::max(packed.w, sum(tracks.column_widths)),
          std::max(packed.h, sum(tracks.row_heights))};
}

void layout_tree(Widget& container, Size size, Sizes& sizes) {
  arrange_packed(container, size, sizes);
  arrange_gridded(container, sizes);
  for (const auto& child : container.children()) {
    if (!child->alive() || child->kind() == WidgetKind::Window) continue;
    if (!child->pack_options() && !child->grid_options()) continue;
    layout_tree(*child, {child->rect().w, child->rect().h}, sizes);
  }
}

}  // namespace

Size requested_size(const Widget& widget, const TextMeasure& measure) {
  Sizes sizes(measure);
  return sizes.of(widget);
}

Size content_size(const Widget& container, const TextMeasure& measure) {
  Sizes sizes(measure);
  return container_size(container, sizes);
}

void layout_children(Widget& container, Size size, const TextMeasure& measure) {
  Sizes sizes(measure);
  layout_tree(container, size, sizes);
}

void layout_window(Window& window, const TextMeasure& measure) {
  layout_children(window, window.size(), measure);
}

Rect window_rect(const Widget& widget) {
  if (widget.kind() == WidgetKind::Window) {
    const Size size = static_cast<const Window&>(widget).size();
    return {0, 0, size.w, size.h};
  }
  Rect r = widget.rect();
  for (const Widget* up = widget.parent(); up != nullptr && up->kind() != WidgetKind::Window;
       up = up->parent()) {
    r.x += up->rect().x;
    r.y += up->rect().y;
  }
  return r;
}

}  // namespace ui
