#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The modifier names, in the order key events and hotkey texts give them.
inline constexpr std::array<std::string_view, 4> MODIFIER_NAMES = {"ctrl", "shift", "alt",
                                                                   "windows"};

// A registered hotkey taken apart: the key's lower-case name and the modifiers that must be held
// with it, in the order of MODIFIER_NAMES.
struct HotkeyChord {
  std::string key;
  std::vector<std::string> modifiers;
  friend bool operator==(const HotkeyChord&, const HotkeyChord&) = default;
};

// Where `name` stands in MODIFIER_NAMES, or nothing when it isn't a modifier's name.
std::optional<std::size_t> modifier_index(std::string_view name);

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);

// "ctrl+shift+a" → {a, [ctrl, shift]}. Modifiers come first, each at most once, in any order; the
// rest is the key name, which may itself contain "+" ("num +"). Case is ignored. Nothing when
// there is no key name or a modifier is given twice.
[[nodiscard]] std::optional<HotkeyChord> parse_hotkey(std::string_view text);

}  // namespace platform
