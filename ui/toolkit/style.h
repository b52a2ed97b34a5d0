#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Color {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};

// Parses "#RRGGBB" or one of the named colours ("blue", "red", "darkred", "white", "black").
// Throws std::invalid_argument for anything else.
Color color(std::string_view text);

struct Font {
  std::string family = "Segoe UI";
  int size_pt = 10;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// The program's light theme with blue accents.
namespace theme {
inline constexpr Color WINDOW{0xEB, 0xEB, 0xEB};
// The length of a slider's thumb across the track, in 96-DPI pixels: as much of the slider's
// 16 pixels as the track's margin leaves.
inline constexpr int SLIDER_THUMB_LENGTH = 14;
inline constexpr Color PANEL{0xDB, 0xDB, 0xDB};
inline constexpr Color TEXT{0x1A, 0x1A, 0x1A};
inline constexpr Color BUTTON_FACE{0x3B, 0x8E, 0xD0};
inline constexpr Color BUTTON_HOVER{0x36, 0x71, 0x9F};
inline constexpr Color BUTTON_TEXT{0xFF, 0xFF, 0xFF};
inline constexpr Color BUTTON_DISABLED_FACE{0xA7, 0xC7, 0xE7};
inline constexpr Color BUTTON_DISABLED_TEXT{0xEB, 0xEB, 0xEB};
inline constexpr Color ENTRY_BACKGROUND{0xF9, 0xF9, 0xFA};
inline constexpr Color ENTRY_BORDER{0x97, 0x9D, 0xA2};
inline constexpr Color PLACEHOLDER{0x85, 0x85, 0x85};
inline constexpr int CORNER_RADIUS = 6;
}  // namespace theme

}  // namespace ui
