#include "tests/unit/layout_fixture.h"

namespace {

using ui::Anchor;
using ui::Rect;
using ui::Size;

using GridLayout = LayoutTest;

// Labels are 7 px per character plus 8, and 20 high.
TEST_F(GridLayout, ColumnsAndRowsTakeTheirLargestCellPlusPads) {
  auto table = ui::Frame::create(*root, ui::FrameStyle::Plain);
  table->pack({.side = ui::Side::Top, .anchor = Anchor::NW});
  auto a = ui::Label::create(*table, "a");        // 15 wide
  auto bbbb = ui::Label::create(*table, "bbbb");  // 36 wide
  auto cc = ui::Label::create(*table, "cc");      // 22 wide
  auto tall = box(*table, 10, 40);
  a->grid({.row = 0, .column = 0, .padx = 5, .pady = 2});
  bbbb->grid({.row = 0, .column = 1, .padx = 5, .pady = 2});
  cc->grid({.row = 1, .column = 0, .padx = 5, .pady = 2, .sticky = Anchor::W});
  tall->grid({.row = 1, .column = 1, .padx = ui::Pad(0, 6), .pady = 2, .sticky = Anchor::NE});

  // Columns 32 and 46 wide; rows 24 and 44 high.
  EXPECT_EQ(ui::requested_size(*table, tk), (Size{78, 68}));
  EXPECT_EQ(table->rect(), (Rect{0, 0, 78, 68}));
  EXPECT_EQ(a->rect(), (Rect{8, 2, 15, 20}));
  EXPECT_EQ(bbbb->rect(), (Rect{37, 2, 36, 20}));
  EXPECT_EQ(cc->rect(), (Rect{5, 36, 22, 20}));
  EXPECT_EQ(tall->rect(), (Rect{62, 26, 10, 40}));
}

TEST_F(GridLayout, LeafWidgetsAskForTheirNaturalSizesUnlessASizeIsSet) {
  const std::vector<std::string> none;
  auto var = std::make_shared<ui::StringVar>();
  auto on = std::make_shared<ui::BoolVar>();
  auto big = ui::Label::create(*root, "Big");
  big->set_font({.family = "Segoe UI", .size_pt = 20, .bold = true});
  struct Case {
    std::shared_ptr<ui::Widget> widget;
    Size size;
  };
  const Case cases[] = {
      {ui::Label::create(*root, "hours"), {43, 20}},
      {big, {50, 34}},  // 3 characters of 14 px, 34 px high
      {ui::Entry::create(*root, 70, "0"), {70, 28}},
      {ui::Entry::create(*root, 0, ""), {140, 28}},
      {ui::ComboBox::create(*root, 120, {"Left"}), {120, 28}},
      {ui::ComboBox::create(*root, 0, none), {140, 28}},
      {ui::Button::create(*root, "OK", nullptr), {100, 28}},
      {ui::Button::create(*root, "Record & Playback", nullptr), {143, 28}},
      {ui::RadioButton::create(*root, "Repeat", var, "repeat"), {64, 20}},
      {ui::CheckBox::create(*root, "Delay", on), {59, 22}},
      {ui::Slider::create(*root, 0.1, 10.0, 99, nullptr), {200, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget->text());
    EXPECT_EQ(ui::requested_size(*c.widget, tk), c.size);
  }
  auto tall_button = ui::Button::create(*root, "Start (F6)", nullptr);
  tall_button->set_size(0, 32);
  EXPECT_EQ(ui::requested_size(*tall_button, tk), (Size{100, 32}));
}

}  // namespace
