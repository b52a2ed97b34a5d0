#include "clicker/interval.h"

#include <optional>
#include <string>

#include "clicker/decimal.h"
#include "clicker/whole_number.h"

namespace clicker {

namespace {

struct Term {
  std::string_view text;
  std::string_view when_empty;
  unsigned milliseconds_per_unit;
};

}  // namespace

double interval_seconds(const IntervalTexts& texts, double min_interval) {
  const Term terms[] = {{texts.hours, "0", 3'600'000},
                        {texts.minutes, "0", 60'000},
                        {texts.seconds, "0", 1'000},
                        {texts.milliseconds, "100", 1}};
  // The total in milliseconds, summed exactly as positive and negative parts, so huge values
  // of opposite signs cancel correctly and nothing overflows.
  std::string positive = "0";
  std::string negative = "0";
  for (const Term& term : terms) {
    const auto number = parse_whole_number(term.text.empty() ? term.when_empty : term.text);
    if (!number) return min_interval;
    std::string& part = number->negative ? negative : positive;
    part = decimal::add(part, decimal::multiply(number->digits, term.milliseconds_per_unit));
  }
  if (decimal::compare(positive, negative) <= 0) return min_interval;
  const double total = decimal::to_double(decimal::subtract(positive, negative)) / 1000.0;
  return total > min_interval ? total : min_interval;
}

}  // namespace clicker
