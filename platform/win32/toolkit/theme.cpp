#include "platform/win32/toolkit/theme.h"

#include <stdexcept>

#include "platform/win32/wide.h"
#include "ui/toolkit/widgets.h"

namespace win32 {

ui::Color area_color(const ui::Widget& container) {
  if (container.kind() == ui::WidgetKind::Frame &&
      static_cast<const ui::Frame&>(container).style() == ui::FrameStyle::Panel) {
    return ui::theme::PANEL;
  }
  return background_of(container);
}

ui::Color background_of(const ui::Widget& widget) {
  if (widget.kind() == ui::WidgetKind::Window) return ui::theme::WINDOW;
  for (const ui::Widget* up = widget.parent(); up && up->kind() != ui::WidgetKind::Window;
       up = up->parent()) {
    if (up->kind() == ui::WidgetKind::Frame &&
        static_cast<const ui::Frame*>(up)->style() == ui::FrameStyle::Panel) {
      return ui::theme::PANEL;
    }
  }
  return ui::theme::WINDOW;
}

HBRUSH BrushCache::get(ui::Color color) {
  const COLORREF key = colorref(color);
  auto found = brushes_.find(key);
  if (found != brushes_.end()) return found->second.get();
  UniqueBrush made(CreateSolidBrush(key));
  if (!made) throw std::runtime_error(last_error_text("Cannot create a brush"));
  HBRUSH handle = made.get();
  brushes_.emplace(key, std::move(made));
  return handle;
}

}  // namespace win32
