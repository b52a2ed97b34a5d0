#include <memory>
#include <string>

#include "app/auto_clicker_gui.h"

// The main window's six rows, top to bottom. Sizes are 96-DPI pixels.
namespace {

using ui::Anchor;
using ui::Fill;
using ui::FrameStyle;
using ui::PackOptions;
using ui::Pad;
using ui::Side;

constexpr int BUTTON_HEIGHT = 32;
constexpr int BUTTON_MIN_WIDTH = 100;

// A section fills the window's width with 10 px left and right and 5 px above and below.
std::shared_ptr<ui::Frame> section(ui::Window& root, FrameStyle style) {
  auto frame = ui::Frame::create(root, style);
  frame->pack({.fill = Fill::X, .padx = 10, .pady = 5});
  return frame;
}

void heading(ui::Widget& parent, std::string text) {
  ui::Label::create(parent, std::move(text))->pack({.padx = 10, .pady = 2, .anchor = Anchor::W});
}

// An inner row filling its section's width.
std::shared_ptr<ui::Frame> row(ui::Widget& parent) {
  auto frame = ui::Frame::create(parent, FrameStyle::Plain);
  frame->pack({.fill = Fill::X, .padx = 10, .pady = 2});
  return frame;
}

void left(ui::Widget& widget, Pad padx = {}, Pad pady = {}) {
  widget.pack({.side = Side::Left, .padx = padx, .pady = pady});
}

std::shared_ptr<ui::Entry> entry(ui::Widget& parent, int width, std::string placeholder) {
  return ui::Entry::create(parent, width, std::move(placeholder));
}

// The unit label after an entry ("hours"), which names the entry to screen readers.
std::shared_ptr<ui::Label> unit_of(ui::Entry& entry, std::string unit) {
  auto label = ui::Label::create(*entry.parent(), std::move(unit));
  entry.named_by(label);
  return label;
}

// Two buttons sharing a row's width equally, 5 px on each side of the gap between them. Equal
// requested widths make the expansion share the row equally, whatever their texts.
void button_pair(ui::Button& first, ui::Button& second) {
  for (ui::Button* b : {&first, &second}) b->set_size(BUTTON_MIN_WIDTH, BUTTON_HEIGHT);
  first.pack({.side = Side::Left, .fill = Fill::X, .expand = true, .padx = Pad(0, 5)});
  second.pack({.side = Side::Left, .fill = Fill::X, .expand = true, .padx = Pad(5, 0)});
}

}  // namespace

void AutoClickerGUI::create_interval_frame() {
  auto panel = section(*root, FrameStyle::Panel);
  heading(*panel, "Click Interval Settings");
  auto fields = row(*panel);
  hours_entry = entry(*fields, 70, "0");
  left(*hours_entry);
  left(*unit_of(*hours_entry, "hours"), Pad(5, 20));
  mins_entry = entry(*fields, 70, "0");
  left(*mins_entry);
  left(*unit_of(*mins_entry, "mins"), Pad(5, 20));
  secs_entry = entry(*fields, 70, "0");
  left(*secs_entry);
  left(*unit_of(*secs_entry, "secs"), Pad(5, 20));
  millisecs_entry = entry(*fields, 70, "100");
  left(*millisecs_entry);
  left(*unit_of(*millisecs_entry, "milliseconds"), Pad(5));
}

void AutoClickerGUI::create_options_frames() {
  auto options = section(*root, FrameStyle::Plain);

  auto clicking_panel = ui::Frame::create(*options, FrameStyle::Panel);
  clicking_panel->pack({.side = Side::Left, .fill = Fill::Both, .expand = true});
  heading(*clicking_panel, "Clicking options");
  auto button_row = row(*clicking_panel);
  const auto button_label = ui::Label::create(*button_row, "Mouse button:");
  left(*button_label);
  mouse_button = ui::ComboBox::create(*button_row, 120, {"Left", "Right", "Middle"});
  mouse_button->named_by(button_label);
  left(*mouse_button, Pad(5), Pad(5));
  auto type_row = row(*clicking_panel);
  const auto type_label = ui::Label::create(*type_row, "Click type:");
  left(*type_label);
  click_type = ui::ComboBox::create(*type_row, 120, {"Single", "Double"});
  click_type->named_by(type_label);
  left(*click_type, Pad(5), Pad(5));
  mouse_button->set(mouse_button->values().front());
  click_type->set(click_type->values().front());

  auto repeat_panel = ui::Frame::create(*options, FrameStyle::Panel);
  repeat_panel->pack({.side = Side::Right, .fill = Fill::Y, .padx = Pad(10, 0)});
  heading(*repeat_panel, "Click Repeat Options");
  auto choices = ui::Frame::create(*repeat_panel, FrameStyle::Plain);
  choices->pack({.padx = 10, .pady = 2});
  repeat_mode = std::make_shared<ui::StringVar>("stopped");
  auto count_row = ui::Frame::create(*choices, FrameStyle::Plain);
  count_row->pack({.fill = Fill::X});
  left(*ui::RadioButton::create(*count_row, "Repeat", repeat_mode, "repeat"));
  repeat_times = entry(*count_row, 40, "1");
  left(*repeat_times, Pad(5), Pad(5));
  left(*unit_of(*repeat_times, "times"));
  ui::RadioButton::create(*choices, "Repeat until stopped", repeat_mode, "stopped")
      ->pack({.anchor = Anchor::W});
}

void AutoClickerGUI::create_cursor_frame() {
  auto panel = section(*root, FrameStyle::Panel);
  heading(*panel, "Choose Cursor Position");
  auto column = ui::Frame::create(*panel, FrameStyle::Plain);
  column->pack({.fill = Fill::X, .padx = 10});
  cursor_mode = std::make_shared<ui::StringVar>("current");
  ui::RadioButton::create(*column, "Current location", cursor_mode, "current")
      ->pack({.pady = 2, .anchor = Anchor::W});
  auto pick_row = ui::Frame::create(*column, FrameStyle::Plain);
  pick_row->pack({.fill = Fill::X, .pady = 2});
  left(*ui::RadioButton::create(*pick_row, "Pick location", cursor_mode, "pick"));
  const auto x_label = ui::Label::create(*pick_row, "X");
  left(*x_label, Pad(20, 0));
  x_pos = entry(*pick_row, 50, "0");
  x_pos->named_by(x_label);
  left(*x_pos, Pad(5, 10));
  const auto y_label = ui::Label::create(*pick_row, "Y");
  left(*y_label);
  y_pos = entry(*pick_row, 50, "0");
  y_pos->named_by(y_label);
  left(*y_pos, Pad(5));
}

void AutoClickerGUI::create_control_buttons() {
  const std::string hotkey = current_hotkey.get();
  auto run_row = section(*root, FrameStyle::Plain);
  start_button =
      ui::Button::create(*run_row, "Start (" + hotkey + ")", [this] { start_clicking(); });
  stop_button = ui::Button::create(*run_row, "Stop (" + hotkey + ")", [this] { stop_clicking(); });
  button_pair(*start_button, *stop_button);
  stop_button->set_enabled(false);

  auto window_row = section(*root, FrameStyle::Plain);
  hotkey_button = ui::Button::create(*window_row, "Hotkey setting", [this] { hotkey_settings(); });
  record_playback_button =
      ui::Button::create(*window_row, "Record & Playback", [this] { record_playback(); });
  button_pair(*hotkey_button, *record_playback_button);
}

void AutoClickerGUI::create_url_label() {
  auto address_row = section(*root, FrameStyle::Plain);
  url_label = ui::Label::create(*address_row, std::string(PROJECT_ADDRESS));
  url_label->set_text_color(ui::color("blue"));
  url_label->pack();
}
