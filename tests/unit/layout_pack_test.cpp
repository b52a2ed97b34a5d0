#include "tests/unit/layout_fixture.h"

namespace {

using ui::Anchor;
using ui::Fill;
using ui::Pad;
using ui::Rect;
using ui::Side;

using PackLayout = LayoutTest;

TEST_F(PackLayout, TopPackingStacksRowsWithTheirMarginsAndFillsTheWidth) {
  auto first = box(*root, 100, 40);
  first->pack({.fill = Fill::X, .padx = 10, .pady = 5});
  auto second = box(*root, 100, 30);
  second->pack({.fill = Fill::X, .padx = Pad(20, 0), .pady = Pad(0, 8)});
  auto third = box(*root, 100, 30);
  third->pack({.pady = 5, .anchor = Anchor::W});

  EXPECT_EQ(first->rect(), (Rect{10, 5, 580, 40}));
  EXPECT_EQ(second->rect(), (Rect{20, 50, 580, 30}));
  EXPECT_EQ(third->rect(), (Rect{0, 93, 100, 30}));

  // Too little room: the last parcel gets what is left, and a parcel with none shrinks to 0.
  root->geometry(600, 100);
  EXPECT_EQ(third->rect(), (Rect{0, 93, 100, 2}));
  root->geometry(600, 60);
  EXPECT_EQ(second->rect(), (Rect{20, 50, 580, 2}));
  EXPECT_EQ(third->rect().h, 0);
}

TEST_F(PackLayout, AnExpandingLeftPanelTakesTheWidthTheRightPanelLeaves) {
  auto section = box(*root, 0, 0);
  section->pack({.fill = Fill::X, .padx = 10, .pady = 5});
  auto left = ui::Frame::create(*section, ui::FrameStyle::Panel);
  left->pack({.side = Side::Left, .fill = Fill::Both, .expand = true});
  box(*left, 150, 60)->pack();
  auto right = ui::Frame::create(*section, ui::FrameStyle::Panel);
  right->pack({.side = Side::Right, .fill = Fill::Y, .padx = Pad(10, 0)});
  box(*right, 120, 90)->pack();

  EXPECT_EQ(section->rect(), (Rect{10, 5, 580, 90}));  // as high as its highest panel
  EXPECT_EQ(left->rect(), (Rect{0, 0, 450, 90}));
  EXPECT_EQ(right->rect(), (Rect{460, 0, 120, 90}));
  EXPECT_EQ(ui::window_rect(*right->children()[0]), (Rect{470, 5, 120, 90}));
}

TEST_F(PackLayout, TwoExpandingButtonsShareARowEquallyWithATenPixelGap) {
  auto row = box(*root, 0, 0);
  row->pack({.fill = Fill::X});
  auto start = ui::Button::create(*row, "Start (F6)", [] {});
  auto stop = ui::Button::create(*row, "A much longer caption", [] {});
  for (auto* b : {start.get(), stop.get()}) b->set_size(100, 32);
  start->pack({.side = Side::Left, .fill = Fill::X, .expand = true, .padx = Pad(0, 5)});
  stop->pack({.side = Side::Left, .fill = Fill::X, .expand = true, .padx = Pad(5, 0)});

  EXPECT_EQ(start->rect(), (Rect{0, 0, 295, 32}));
  EXPECT_EQ(stop->rect(), (Rect{305, 0, 295, 32}));
}

// A 22 x 20 label (2 characters) in a 200 x 100 frame, with 10 px above it and 3 | 6 beside.
TEST_F(PackLayout, AnchorPlacesANonFillingChildInItsParcel) {
  struct Case {
    Anchor anchor;
    bool expand;
    Rect rect;
  };
  const Case cases[] = {
      {Anchor::Center, false, {87, 10, 22, 20}}, {Anchor::Center, true, {87, 45, 22, 20}},
      {Anchor::N, true, {87, 10, 22, 20}},       {Anchor::S, true, {87, 80, 22, 20}},
      {Anchor::W, true, {3, 45, 22, 20}},        {Anchor::E, true, {172, 45, 22, 20}},
      {Anchor::NE, true, {172, 10, 22, 20}},     {Anchor::SW, true, {3, 80, 22, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    auto frame = box(*root, 200, 100);
    frame->pack();
    auto label = ui::Label::create(*frame, "ab");
    label->pack({.expand = c.expand, .padx = Pad(3, 6), .pady = Pad(10, 0), .anchor = c.anchor});
    EXPECT_EQ(label->rect(), c.rect);
    frame->destroy();
  }
}

TEST_F(PackLayout, ExpansionIsSharedAmongTheExpandingChildrenOnly) {
  auto column = box(*root, 100, 300);
  column->pack({.side = Side::Left});
  auto a = box(*column, 10, 40);
  a->pack({.fill = Fill::Y, .expand = true});
  auto fixed = box(*column, 10, 60);
  fixed->pack();
  auto b = box(*column, 10, 20);
  b->pack({.fill = Fill::Y, .expand = true});

  // 300 - (40 + 60 + 20) = 180 left over, 90 each.
  EXPECT_EQ(a->rect(), (Rect{45, 0, 10, 130}));
  EXPECT_EQ(fixed->rect(), (Rect{45, 130, 10, 60}));
  EXPECT_EQ(b->rect(), (Rect{45, 190, 10, 110}));
}

TEST_F(PackLayout, AContainerAsksForWhatItsChildrenNeedInPackingOrder) {
  auto frame = ui::Frame::create(*root, ui::FrameStyle::Plain);
  box(*frame, 50, 30)->pack({.side = Side::Left, .padx = 5});
  box(*frame, 100, 20)->pack({.side = Side::Top, .pady = Pad(0, 4)});
  box(*frame, 40, 10)->pack({.side = Side::Bottom});
  // The top/bottom children sit right of the left one: 60 + 100 wide; 30 high on the left
  // against 20 + 4 + 10 stacked.
  EXPECT_EQ(ui::requested_size(*frame, tk), (ui::Size{160, 34}));

  // Packing order, not creation order, decides: a left child packed after a top one sits
  // below it.
  auto reordered = ui::Frame::create(*root, ui::FrameStyle::Plain);
  auto created_first = box(*reordered, 50, 50);
  box(*reordered, 100, 20)->pack();
  created_first->pack({.side = Side::Left});
  EXPECT_EQ(ui::requested_size(*reordered, tk), (ui::Size{100, 70}));

  auto fixed = ui::Frame::create(*root, ui::FrameStyle::Plain);
  box(*fixed, 50, 50)->pack();
  fixed->set_size(200, 0);  // a set width replaces the children's; the height still follows
  EXPECT_EQ(ui::requested_size(*fixed, tk), (ui::Size{200, 50}));
  EXPECT_EQ(ui::requested_size(*ui::Frame::create(*root, ui::FrameStyle::Panel), tk),
            (ui::Size{0, 0}));
}

}  // namespace
