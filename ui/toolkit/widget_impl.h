/*
 * Holds the template body that links a child into its parent, attaches it, then requests a layout.
 */
#pragma once

#include "ui/toolkit/backend.h"

namespace ui {

template <class T>
std::shared_ptr<T> Widget::attach_child(Widget& parent, std::shared_ptr<T> child) {
  // A destroyed parent throws here, before the child is listed.
  parent.check_alive();
  parent.children_.push_back(child);
  parent.backend_.attach(*child);
  child->changed(Change::Geometry);
  return child;
}

}  // namespace ui
