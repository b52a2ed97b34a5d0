#pragma once

#include <string>
#include <string_view>

// Arithmetic on magnitudes written as decimal digits without leading zeros ("0" for zero), so
// sums and products of typed numbers never overflow.
namespace clicker::decimal {

int compare(std::string_view a, std::string_view b);  // <0, 0, >0
std::string add(std::string_view a, std::string_view b);
std::string subtract(std::string_view a, std::string_view b);  // a >= b
std::string multiply(std::string_view a, unsigned factor);
// The nearest double; infinity when the magnitude is beyond double's range.
double to_double(std::string_view a);

}  // namespace clicker::decimal
