#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "macro/completion_table.h"
#include "macro/macro_hotkeys.h"
#include "macro/playback_run.h"
#include "ui/option_window.h"

// The five option windows of the Record & Playback window. Each shows copies of its settings and
// writes them back on "Ok", except the speed slider, which sets the speed at every move.
namespace {

using ui::Anchor;
using ui::Fill;
using ui::Pad;

constexpr double MIN_SPEED = 0.1;
constexpr double MAX_SPEED = 10.0;
constexpr int SPEED_STEPS = 99;

// The speed as the slider shows it: rounded to one decimal.
double speed_in_tenths(double value) { return std::round(value * 10.0) / 10.0; }

// "Speed: 2.5X". Written from whole tenths, so no locale or float printing can change it.
std::string speed_text(double speed) {
  const long tenths = std::lround(speed * 10.0);
  return "Speed: " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "X";
}

// A check box showing a copy of a setting; the copy is what "Ok" stores.
std::shared_ptr<ui::BoolVar> check_box(ui::Widget& parent, std::string text, bool value, Pad pady) {
  auto copy = std::make_shared<ui::BoolVar>(value);
  ui::CheckBox::create(parent, std::move(text), copy)
      ->pack({.padx = 20, .pady = pady, .anchor = Anchor::W});
  return copy;
}

}  // namespace

void AutoClickerGUI::show_speed_dialog(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"Speed Setting", {300, 200}});
  // Made before the slider, whose command names it, but packed under it.
  auto label = ui::Label::create(*window, "");
  const std::weak_ptr<ui::Label> weak_label = label;
  const auto update_label = [this, weak_label](double value) {
    const double speed = speed_in_tenths(value);
    if (const auto shown = weak_label.lock(); shown && shown->alive()) {
      shown->set_text(speed_text(speed));
    }
    macro::set_playback_speed(*this, speed);
  };
  auto slider = ui::Slider::create(*window, MIN_SPEED, MAX_SPEED, SPEED_STEPS, update_label);
  slider->set(playback_speed.load());
  slider->named_by(label);
  slider->pack({.fill = Fill::X, .padx = 20, .pady = 20});
  label->set_text(speed_text(slider->value()));
  label->pack({.pady = 10});
  ui::add_ok_cancel_row(*window);
}

void AutoClickerGUI::show_recording_options(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"Recording Options", {300, 250}, false});
  const auto click = check_box(*window, "Mouse click", record_mouse_click, 10);
  const auto move = check_box(*window, "Mouse move", record_mouse_move, 10);
  const auto wheel = check_box(*window, "Mouse wheel", record_mouse_wheel, 10);
  const auto delay = check_box(*window, "Delay", record_delay, 10);
  const auto save_options = [this, click, move, wheel, delay] {
    record_mouse_click = click->get();
    record_mouse_move = move->get();
    record_mouse_wheel = wheel->get();
    record_delay = delay->get();
  };
  ui::add_ok_cancel_row(*window, save_options);
}

void AutoClickerGUI::show_hotkeys(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"Hotkeys Setting", {300, 150}});
  auto table = ui::Frame::create(*window, ui::FrameStyle::Panel);
  table->pack({.pady = 20});
  const std::array<std::array<std::string, 2>, 2> rows{
      {{"Playback/Stop", std::string(macro::PLAYBACK_HOTKEY)},
       {"Record/Stop", std::string(macro::RECORD_HOTKEY)}}};
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 2; ++column) {
      ui::Label::create(*table, rows.at(row).at(column))
          ->grid({.row = row, .column = column, .padx = 10, .pady = 5});
    }
  }
  ui::add_ok_cancel_row(*window);
}

void AutoClickerGUI::show_view_settings(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"View Settings", {300, 150}});
  const auto playing = check_box(*window, "Minimized when playing", minimize_when_playing, 5);
  const auto recording = check_box(*window, "Minimized when recording", minimize_when_recording, 5);
  const auto save_settings = [this, playing, recording] {
    minimize_when_playing = playing->get();
    minimize_when_recording = recording->get();
  };
  ui::add_ok_cancel_row(*window, save_settings);
}

void AutoClickerGUI::show_other_settings(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"Other Settings", {300, 200}});
  auto panel = ui::Frame::create(*window, ui::FrameStyle::Panel);
  panel->pack({.fill = Fill::X, .padx = 20, .pady = 10});
  const auto heading = ui::Label::create(*panel, "On playback complete");
  heading->pack({.anchor = Anchor::W});
  auto action = ui::ComboBox::create(*panel, 0, macro::completion_action_names());
  action->named_by(heading);
  action->set(completion_action.get());
  action->pack({.fill = Fill::X, .pady = 5});
  auto balloon = std::make_shared<ui::BoolVar>(show_balloon_tip);
  ui::CheckBox::create(*panel, "Display balloon tip", balloon)
      ->pack({.pady = 10, .anchor = Anchor::W});
  const std::weak_ptr<ui::ComboBox> weak_action = action;
  const auto save_settings = [this, weak_action, balloon] {
    if (const auto chosen = weak_action.lock(); chosen && chosen->alive()) {
      completion_action.set(chosen->get());
    }
    show_balloon_tip = balloon->get();
  };
  ui::add_ok_cancel_row(*window, save_settings);
}
