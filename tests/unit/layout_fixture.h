#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "platform/headless/headless_backend.h"
#include "ui/toolkit/layout.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace ui {
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}
inline std::ostream& operator<<(std::ostream& out, const Size& s) {
  return out << s.w << " x " << s.h;
}
}  // namespace ui

// A window of a chosen client size over the headless toolkit, whose text metrics are 7 px per
// character and 17 px high at 10 pt. Widgets are laid out as soon as they change.
class LayoutTest : public ::testing::Test {
 protected:
  explicit LayoutTest(int width = 600, int height = 400) { root->geometry(width, height); }

  // A frame of a fixed size, to stand for a child of known requested size.
  std::shared_ptr<ui::Frame> box(ui::Widget& parent, int w, int h) {
    auto frame = ui::Frame::create(parent, ui::FrameStyle::Plain);
    frame->set_size(w, h);
    return frame;
  }

  headless::HeadlessBackend tk;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(tk, "Layout");
};
