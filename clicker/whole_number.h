#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace clicker {

// A whole number as the user typed it, of any length: a field may hold more digits than any
// machine integer, so the value is kept as its decimal digits.
struct WholeNumber {
  bool negative = false;
  std::string digits = "0";  // magnitude in decimal, no leading zeros
  friend bool operator==(const WholeNumber&, const WholeNumber&) = default;
};

// An optional sign and decimal digits, with white space allowed around them; anything else
// (1.5, abc, spaces only, an empty text) is no whole number.
[[nodiscard]] std::optional<WholeNumber> parse_whole_number(std::string_view text);

// The value clamped to [min, max].
long long clamped(const WholeNumber& number, long long min, long long max);

}  // namespace clicker
