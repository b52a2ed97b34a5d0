#pragma once

#include <string_view>

namespace platform {

// Standard output for diagnostic lines.
class Console {
 public:
  virtual ~Console() = default;
  virtual void print_line(std::string_view line) = 0;
};

}  // namespace platform
