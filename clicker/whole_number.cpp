#include "clicker/whole_number.h"

#include "clicker/decimal.h"

namespace clicker {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<WholeNumber> parse_whole_number(std::string_view text) {
  text = trimmed(text);
  WholeNumber number;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    number.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
  }
  const auto first = text.find_first_not_of('0');
  number.digits = first == std::string_view::npos ? "0" : std::string(text.substr(first));
  if (number.digits == "0") number.negative = false;
  return number;
}

long long clamped(const WholeNumber& number, long long min, long long max) {
  // 18 digits always fit in a long long; more than that is beyond any range we clamp to.
  if (number.digits.size() > 18) return number.negative ? min : max;
  const long long magnitude = std::stoll(number.digits);
  const long long value = number.negative ? -magnitude : magnitude;
  return value < min ? min : value > max ? max : value;
}

}  // namespace clicker
