#include "clicker/decimal.h"

#include <algorithm>
#include <cstdlib>

namespace clicker::decimal {

namespace {

std::string without_leading_zeros(std::string digits) {
  const auto first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0";
  digits.erase(0, first);
  return digits;
}

// Digit i counted from the right, 0 beyond the number's length.
int digit(std::string_view a, std::size_t i) {
  return i < a.size() ? a[a.size() - 1 - i] - '0' : 0;
}

}  // namespace

int compare(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

std::string add(std::string_view a, std::string_view b) {
  std::string sum;
  int carry = 0;
  for (std::size_t i = 0; i < std::max(a.size(), b.size()) || carry; ++i) {
    const int d = digit(a, i) + digit(b, i) + carry;
    sum.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(sum.begin(), sum.end());
  return without_leading_zeros(std::move(sum));
}

std::string subtract(std::string_view a, std::string_view b) {
  std::string difference;
  int borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int d = digit(a, i) - digit(b, i) - borrow;
    borrow = d < 0;
    difference.push_back(static_cast<char>('0' + d + 10 * borrow));
  }
  std::reverse(difference.begin(), difference.end());
  return without_leading_zeros(std::move(difference));
}

std::string multiply(std::string_view a, unsigned factor) {
  std::string product;
  unsigned long long carry = 0;
  for (std::size_t i = 0; i < a.size() || carry; ++i) {
    const unsigned long long d = static_cast<unsigned long long>(digit(a, i)) * factor + carry;
    product.push_back(static_cast<char>('0' + d % 10));
    carry = d / 10;
  }
  std::reverse(product.begin(), product.end());
  return without_leading_zeros(std::move(product));
}

double to_double(std::string_view a) {
  // strtod reads digits alike in every locale and gives HUGE_VAL (infinity) past double's range.
  const std::string text(a);
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace clicker::decimal
