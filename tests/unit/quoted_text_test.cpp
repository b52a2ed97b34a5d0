#include "platform/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QuotedText, LongTextsAreCutAfterFortyCharactersWholeCharactersOnly) {
  struct Case {
    std::string text;
    std::string quoted;
  };
  const std::string forty(40, 'x');
  const std::string accents = "é€" + std::string(38, 'a');  // 40 characters, 43 bytes
  const Case cases[] = {
      {"", "\"\""},
      {forty, "\"" + forty + "\""},
      {forty + "y", "\"" + forty + "…\""},
      {accents, "\"" + accents + "\""},
      {accents + "€€", "\"" + accents + "…\""},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::quoted(c.text), c.quoted) << c.text;
}

}  // namespace
