#include "clicker/click_order.h"

#include <climits>
#include <stdexcept>

#include "clicker/whole_number.h"

namespace clicker {

namespace {

std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

int coordinate(std::string_view name, std::string_view text) {
  const auto number = parse_whole_number(text.empty() ? "0" : text);
  if (!number) {
    throw std::runtime_error("the " + std::string(name) + " position \"" + std::string(text) +
                             "\" is not a whole number");
  }
  return static_cast<int>(clamped(*number, INT_MIN, INT_MAX));
}

}  // namespace

ClickOrder click_order(std::string_view button, std::string_view type, std::string_view cursor_mode,
                       std::string_view x, std::string_view y) {
  ClickOrder order{lower_case(button), lower_case(type) != "single", std::nullopt};
  if (cursor_mode == "pick") order.at = ScreenPoint{coordinate("X", x), coordinate("Y", y)};
  return order;
}

void carry_out(const ClickOrder& order, platform::SyntheticClicker& clicker) {
  if (order.at) clicker.move_to(order.at->x, order.at->y);
  if (order.double_click) {
    clicker.double_click(order.button);
  } else {
    clicker.click(order.button);
  }
}

}  // namespace clicker
