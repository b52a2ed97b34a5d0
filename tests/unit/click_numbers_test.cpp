#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "clicker/interval.h"
#include "clicker/repeat_count.h"
#include "clicker/whole_number.h"

namespace {

using clicker::WholeNumber;

TEST(WholeNumber, ParsesSignDigitsAndSurroundingSpace) {
  struct Case {
    const char* text;
    std::optional<WholeNumber> expected;
  };
  const Case cases[] = {
      {"7", WholeNumber{false, "7"}},
      {"  7 \t", WholeNumber{false, "7"}},
      {"-12", WholeNumber{true, "12"}},
      {"+0012", WholeNumber{false, "12"}},
      {"-0", WholeNumber{false, "0"}},
      {"000", WholeNumber{false, "0"}},
      {"99999999999999999999999", WholeNumber{false, "99999999999999999999999"}},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"x", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"1 2", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"1_000", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clicker::parse_whole_number(c.text), c.expected) << '"' << c.text << '"';
  }
}

TEST(WholeNumber, ClampsValuesOfAnyLength) {
  const auto big = *clicker::parse_whole_number("123456789012345678901234567890");
  EXPECT_EQ(clicker::clamped(big, -100, 100), 100);
  EXPECT_EQ(clicker::clamped(*clicker::parse_whole_number("-99999999999999999999"), -5, 5), -5);
  EXPECT_EQ(clicker::clamped(*clicker::parse_whole_number("-1280"), -100000, 100000), -1280);
}

double interval(const char* h, const char* m, const char* s, const char* ms) {
  return clicker::interval_seconds({h, m, s, ms}, 0.1);
}

TEST(Interval, FieldsAddUpAndNeverGoBelowTheMinimum) {
  struct Case {
    const char *hours, *minutes, *seconds, *milliseconds;
    double expected;
  };
  const Case cases[] = {
      {"", "", "", "", 0.1},
      {"1", "", "", "", 3600.1},
      {"", "", "", "0", 0.1},
      {"", "", "", "50", 0.1},
      {"", "", "2", "500", 2.5},
      {"", "", "", "750", 0.75},
      {"-1", "", "", "", 0.1},
      {"", "", " 7 ", "", 7.1},
      {"", "", "1.5", "", 0.1},
      {"", "", "x", "", 0.1},
      {"2", "3", "1.5", "400", 0.1},  // one bad field overrides the good ones
      {"", "", "   ", "", 0.1},       // spaces only is not empty: it doesn't parse
      {"1", "-59", "-59", "-800", 0.2},
      {"0", "1", "-1", "100", 59.1},
      {"", "", "", "-100", 0.1},
      {"99999999999999999999", "-5999999999999999999940", "", "", 0.1},  // huge values cancel
      {"99999999999999999999", "-5999999999999999999940", "", "9999", 9.999},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(interval(c.hours, c.minutes, c.seconds, c.milliseconds), c.expected)
        << c.hours << '|' << c.minutes << '|' << c.seconds << '|' << c.milliseconds;
  }
}

TEST(Interval, HugeFieldsMeanAVeryLongWaitNotAnOverflow) {
  EXPECT_DOUBLE_EQ(interval("99999999999999999999", "", "", ""), 99999999999999999999.0 * 3600);
  EXPECT_EQ(interval(std::string(400, '9').c_str(), "", "", ""), INFINITY);
  EXPECT_DOUBLE_EQ(interval(("-" + std::string(400, '9')).c_str(), "", "", ""), 0.1);
}

TEST(RepeatCount, CountsDownToOneAndEndsOnAnythingElse) {
  struct Case {
    const char* text;
    std::optional<std::string> remaining;
  };
  const Case cases[] = {
      {"3", "2"},          {"2", "1"},
      {" 10 ", "9"},       {"100000000000000000000", "99999999999999999999"},
      {"1", std::nullopt}, {"", std::nullopt},
      {"0", std::nullopt}, {"-5", std::nullopt},
      {"x", std::nullopt}, {"2.5", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clicker::remaining_count(c.text), c.remaining) << '"' << c.text << '"';
  }
}

}  // namespace
