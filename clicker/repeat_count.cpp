#include "clicker/repeat_count.h"

#include "clicker/decimal.h"
#include "clicker/whole_number.h"

namespace clicker {

std::optional<std::string> remaining_count(std::string_view text) {
  const auto count = parse_whole_number(text.empty() ? "1" : text);
  // Zero and negative counts are used up as much as 1 is: the click just made was the last.
  if (!count || count->negative || decimal::compare(count->digits, "1") <= 0) return std::nullopt;
  return decimal::subtract(count->digits, "1");
}

}  // namespace clicker
