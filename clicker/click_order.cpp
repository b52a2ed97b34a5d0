#include "clicker/click_order.h"

#include <climits>
#include <stdexcept>

#include "clicker/whole_number.h"
#include "platform/hotkey_chord.h"
#include "platform/quoted_text.h"

namespace clicker {

namespace {

int coordinate(std::string_view name, std::string_view text) {
  const auto number = parse_whole_number(text.empty() ? "0" : text);
  if (!number) {
    throw std::runtime_error("the " + std::string(name) + " position " + platform::quoted(text) +
                             " is not a whole number");
  }
  return static_cast<int>(clamped(*number, INT_MIN, INT_MAX));
}

}  // namespace

ClickOrder click_order(const ClickTexts& texts) {
  ClickOrder order{platform::to_lower(texts.button), platform::to_lower(texts.type) != "single",
                   std::nullopt};
  if (texts.cursor_mode == "pick") {
    order.at = platform::ScreenPoint{coordinate("X", texts.x), coordinate("Y", texts.y)};
  }
  return order;
}

void carry_out(const ClickOrder& order, platform::SyntheticClicker& clicker) {
  if (order.at) {
    clicker.click_at(*order.at, order.button, order.double_click);
  } else if (order.double_click) {
    clicker.double_click(order.button);
  } else {
    clicker.click(order.button);
  }
}

}  // namespace clicker
