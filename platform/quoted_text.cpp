#include "platform/quoted_text.h"

namespace platform {

namespace {

// Where the character after the first `count` characters of UTF-8 `text` begins, or npos when
// the text has no more than `count`. A character is cut off whole, never in the middle.
std::size_t end_of_characters(std::string_view text, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool starts_character = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_character && seen++ == count) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::string quoted(std::string_view text) {
  const std::size_t cut = end_of_characters(text, QUOTED_TEXT_LIMIT);
  if (cut == std::string_view::npos) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, cut)) + "…\"";
}

}  // namespace platform
