#include "platform/headless/headless_backend.h"

// A person's clicks and typing in the headless toolkit, with the input grab applied: while a
// window holds the grab, only it and the windows it owns take input.
namespace headless {

namespace {

bool owned_by(const ui::Window& window, const ui::Window& owner) {
  for (const ui::Window* up = &window; up != nullptr; up = up->owner()) {
    if (up == &owner) return true;
  }
  return false;
}

const ui::Window& window_of(const ui::Widget& widget) {
  const ui::Widget* top = &widget;
  while (top->kind() != ui::WidgetKind::Window) top = top->parent();
  return static_cast<const ui::Window&>(*top);
}

std::shared_ptr<ui::Widget> find_in(const ui::Widget& parent, std::string_view text) {
  for (const auto& child : parent.children()) {
    if (!child->alive() || child->kind() == ui::WidgetKind::Window) continue;
    if (child->text() == text) return child;
    if (auto found = find_in(*child, text)) return found;
  }
  return nullptr;
}

}  // namespace

bool HeadlessBackend::accepts_input(const ui::Widget& widget) const {
  if (!widget.alive()) return false;
  const ui::Window& target = window_of(widget);
  for (const auto& window : windows()) {
    if (window->has_grab() && !owned_by(target, *window)) return false;
  }
  return true;
}

bool HeadlessBackend::click(ui::Widget& widget) {
  if (!accepts_input(widget) || !widget.enabled()) return false;
  if (auto* button = dynamic_cast<ui::Button*>(&widget)) {
    button->invoke();
  } else if (auto* radio = dynamic_cast<ui::RadioButton*>(&widget)) {
    radio->select();
  } else if (auto* check = dynamic_cast<ui::CheckBox*>(&widget)) {
    check->toggle();
  } else {
    return false;
  }
  return true;
}

bool HeadlessBackend::type(ui::Widget& field, std::string text) {
  if (!accepts_input(field) || !field.enabled()) return false;
  field.text_from_user(std::move(text));
  return true;
}

std::shared_ptr<ui::Widget> HeadlessBackend::find(const ui::Widget& root,
                                                  std::string_view text) const {
  return find_in(root, text);
}

}  // namespace headless
