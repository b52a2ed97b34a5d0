/*
 * Turns colour text into RGB bytes: an exact, case-sensitive match in a small name table wins,
 * then a strict seven-character hex form is tried, and text that fits neither ends in an
 * exception.
 */
#include "ui/toolkit/style.h"

#include <array>
#include <stdexcept>
#include <string>

namespace ui {

namespace {

struct NamedColor {
  std::string_view name;
  Color value;
};

constexpr std::array<NamedColor, 5> NAMED_COLORS{{
    {"blue", {0x00, 0x00, 0xFF}},
    {"red", {0xFF, 0x00, 0x00}},
    {"darkred", {0x8B, 0x00, 0x00}},
    {"white", {0xFF, 0xFF, 0xFF}},
    {"black", {0x00, 0x00, 0x00}},
}};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each channel is two hex digits of either case, high digit first: "#3B8ED0" gives 3 * 16 + 11 =
// 59, then 142 and 208. One bad digit rejects the whole text.
std::optional<Color> parse_hex(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  std::array<std::uint8_t, 3> channels{};
  for (std::size_t i = 0; i < 3; ++i) {
    const int high = hex_digit(text[1 + 2 * i]);
    const int low = hex_digit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Color{channels[0], channels[1], channels[2]};
}

}  // namespace

Color color(std::string_view text) {
  for (const auto& named : NAMED_COLORS) {
    if (named.name == text) return named.value;
  }
  if (auto parsed = parse_hex(text)) return *parsed;
  throw std::invalid_argument("unknown colour: " + std::string(text));
}

}  // namespace ui
