#include <vector>

#include "tests/unit/app_fixture.h"
#include "ui/toolkit/layout.h"

namespace {

std::vector<ui::Widget*> managed_children(const ui::Widget& w) {
  std::vector<ui::Widget*> out;
  for (const auto& child : w.children()) {
    if (child->pack_options() || child->grid_options()) out.push_back(child.get());
  }
  return out;
}

using MainWindowLayout = AppTest;

TEST_F(MainWindowLayout, SixRowsFillTheWidthWithTheirMarginsAndFitTheWindow) {
  const auto rows = managed_children(*app->root);
  ASSERT_EQ(rows.size(), 6U);
  EXPECT_EQ(rows.front()->rect().y, 5);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i]->rect().x, 10);
    EXPECT_EQ(rows[i]->rect().w, 580);
    EXPECT_GT(rows[i]->rect().h, 0);
    if (i > 0) {
      EXPECT_EQ(rows[i]->rect().y, rows[i - 1]->rect().y + rows[i - 1]->rect().h + 10);
    }
  }
  EXPECT_LE(rows.back()->rect().y + rows.back()->rect().h + 5, 405);
}

TEST_F(MainWindowLayout, OptionPanelsStandSideBySideAsHighAsTheirSection) {
  const auto rows = managed_children(*app->root);
  const auto panels = managed_children(*rows[1]);
  ASSERT_EQ(panels.size(), 2U);
  const ui::Rect left = panels[0]->rect();
  const ui::Rect right = panels[1]->rect();
  EXPECT_EQ(left.x, 0);
  EXPECT_EQ(right.x, left.w + 10);
  EXPECT_EQ(right.x + right.w, 580);
  EXPECT_EQ(left.h, rows[1]->rect().h);
  EXPECT_EQ(right.h, rows[1]->rect().h);
  // The repeat panel is only as wide as its content; the clicking panel takes the rest.
  EXPECT_LT(right.w, left.w);
}

TEST_F(MainWindowLayout, ButtonPairsShareTheirRowsEquallyWithATenPixelGap) {
  for (auto [first, second] : {std::pair{app->start_button, app->stop_button},
                               std::pair{app->hotkey_button, app->record_playback_button}}) {
    const ui::Rect a = first->rect();
    const ui::Rect b = second->rect();
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(b.x - (a.x + a.w), 10);
    EXPECT_EQ(b.x + b.w, 580);
    EXPECT_EQ(a.h, 32);
    EXPECT_EQ(b.h, 32);
  }
}

TEST_F(MainWindowLayout, EntriesHaveTheirWidthsAndTheAddressIsCentred) {
  for (auto [entry, width] : {std::pair{app->hours_entry, 70}, std::pair{app->millisecs_entry, 70},
                              std::pair{app->repeat_times, 40}, std::pair{app->x_pos, 50}}) {
    EXPECT_EQ(entry->rect().w, width);
  }
  EXPECT_EQ(app->mouse_button->rect().w, 120);
  const ui::Rect label = ui::window_rect(*app->url_label);
  EXPECT_NEAR(label.x + label.w / 2.0, 300, 1);
}

// A screen reader names each entry and drop-down list by its label, the rest by their texts.
TEST_F(MainWindowLayout, FieldsAreNamedByTheirLabels) {
  const std::vector<std::pair<const ui::Widget*, std::string>> cases = {
      {app->hours_entry.get(), "hours"},
      {app->mins_entry.get(), "mins"},
      {app->secs_entry.get(), "secs"},
      {app->millisecs_entry.get(), "milliseconds"},
      {app->mouse_button.get(), "Mouse button:"},
      {app->click_type.get(), "Click type:"},
      {app->repeat_times.get(), "times"},
      {app->x_pos.get(), "X"},
      {app->y_pos.get(), "Y"},
      {app->record_playback_button.get(), "Record & Playback"},
  };
  for (const auto& [widget, name] : cases) EXPECT_EQ(widget->accessible_name(), name);
}

}  // namespace
