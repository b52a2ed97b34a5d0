#include "platform/hotkey_chord.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::optional<std::size_t> modifier_index(std::string_view name) {
  const auto* found = std::find(MODIFIER_NAMES.begin(), MODIFIER_NAMES.end(), name);
  if (found == MODIFIER_NAMES.end()) return std::nullopt;
  return static_cast<std::size_t>(found - MODIFIER_NAMES.begin());
}

std::string to_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string to_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::optional<HotkeyChord> parse_hotkey(std::string_view text) {
  const std::string lower = to_lower(text);
  std::string_view rest = lower;
  std::array<bool, MODIFIER_NAMES.size()> held{};
  for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
    const auto index = modifier_index(rest.substr(0, plus));
    if (!index) break;
    if (held[*index]) return std::nullopt;
    held[*index] = true;
    rest.remove_prefix(plus + 1);
  }
  if (rest.empty()) return std::nullopt;
  HotkeyChord parsed{std::string(rest), {}};
  for (std::size_t i = 0; i < held.size(); ++i) {
    if (held[i]) parsed.modifiers.emplace_back(MODIFIER_NAMES[i]);
  }
  return parsed;
}

}  // namespace platform
