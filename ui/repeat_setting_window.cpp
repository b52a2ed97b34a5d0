#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/auto_clicker_gui.h"
#include "clicker/whole_number.h"
#include "macro/playback_repeat.h"
#include "ui/option_window.h"

// The Repeat Setting window: how many times a playback replays the recording, and whether the
// user's own hand on the mouse stops it. It shows copies of both settings and writes them on
// "Ok"; a count that is no whole number of 1 or more is refused there and nothing is stored.
namespace {

using macro::PlaybackRepeat;
using macro::RepeatMode;
using ui::Anchor;
using ui::Side;

constexpr int COUNT_WIDTH = 40;
constexpr int MAX_TIMES = 2147483647;

const char* mode_value(RepeatMode mode) {
  switch (mode) {
    case RepeatMode::Once:
      return "once";
    case RepeatMode::Times:
      return "times";
    case RepeatMode::UntilStopped:
      return "stopped";
  }
  return "once";
}

RepeatMode mode_named(const std::string& value) {
  if (value == "times") return RepeatMode::Times;
  if (value == "stopped") return RepeatMode::UntilStopped;
  return RepeatMode::Once;
}

// The count as typed: a whole number of 1 or more (a larger one than the setting can hold
// counts as its largest), or none.
std::optional<std::int32_t> count_typed(const std::string& text) {
  const auto number = clicker::parse_whole_number(text);
  if (!number || number->negative || number->digits == "0") return std::nullopt;
  return static_cast<std::int32_t>(clicker::clamped(*number, 1, MAX_TIMES));
}

void pack_left(ui::Widget& widget, ui::Pad padx = {}) {
  widget.pack({.side = Side::Left, .padx = padx});
}

}  // namespace

void AutoClickerGUI::show_repeat_setting(ui::Window& parent) {
  const auto window = ui::open_option_window(parent, {"Repeat Setting", {320, 200}});
  const PlaybackRepeat repeat = playback_repeat;
  auto mode = std::make_shared<ui::StringVar>(mode_value(repeat.mode));
  auto choices = ui::Frame::create(*window, ui::FrameStyle::Plain);
  choices->pack({.padx = 20, .pady = ui::Pad(10, 0), .anchor = Anchor::W});
  ui::RadioButton::create(*choices, "Play once", mode, "once")->pack({.anchor = Anchor::W});
  auto count_row = ui::Frame::create(*choices, ui::FrameStyle::Plain);
  count_row->pack({.pady = 2, .anchor = Anchor::W});
  pack_left(*ui::RadioButton::create(*count_row, "Repeat", mode, "times"));
  auto count = ui::Entry::create(*count_row, COUNT_WIDTH, "1");
  count->set_text(std::to_string(repeat.times));
  pack_left(*count, 5);
  const auto unit = ui::Label::create(*count_row, "times");
  count->named_by(unit);
  pack_left(*unit);
  ui::RadioButton::create(*choices, "Repeat until stopped", mode, "stopped")
      ->pack({.anchor = Anchor::W});
  auto by_hand = std::make_shared<ui::BoolVar>(stop_when_moved_by_hand.load());
  ui::CheckBox::create(*window, "Stop when the mouse is moved by hand", by_hand)
      ->pack({.padx = 20, .pady = ui::Pad(10, 0), .anchor = Anchor::W});

  const std::weak_ptr<ui::Entry> weak_count = count;
  const auto save_settings = [this, mode, weak_count, by_hand] {
    const auto entry = weak_count.lock();
    if (!entry || !entry->alive()) return false;
    PlaybackRepeat chosen{mode_named(mode->get()), playback_repeat.load().times};
    if (const auto times = count_typed(entry->get())) {
      chosen.times = *times;
    } else if (chosen.mode == RepeatMode::Times) {
      tk.message_box(ui::MessageKind::Error, "Error",
                     "The number of times to repeat must be a whole number of 1 or more.");
      return false;
    }
    playback_repeat = chosen;
    stop_when_moved_by_hand = by_hand->get();
    return true;
  };
  ui::add_checked_ok_cancel_row(*window, save_settings);
}
