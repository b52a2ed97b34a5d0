#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/win32/handles.h"
#include "ui/toolkit/geometry.h"
#include "ui/toolkit/style.h"

namespace win32 {

// Fonts made once per face, size, weight and DPI, and kept until the backend goes.
class FontCache {
 public:
  HFONT get(const ui::Font& font, UINT dpi);
  // Extent of `text` in the font at 96 DPI, so that layouts stay in 96-DPI pixels.
  ui::Size measure(const ui::Font& font, std::string_view text);

 private:
  using Key = std::tuple<std::string, int, bool, UINT>;
  std::map<Key, UniqueFont> fonts_;
};

// Pixel height of a font's line (ascent plus descent).
int line_height(HFONT font);

}  // namespace win32
