#include "platform/win32/toolkit/fonts.h"

#include <stdexcept>

#include "platform/win32/wide.h"

namespace win32 {

HFONT FontCache::get(const ui::Font& font, UINT dpi) {
  Key key{font.family, font.size_pt, font.bold, dpi};
  auto found = fonts_.find(key);
  if (found != fonts_.end()) return found->second.get();
  LOGFONTW description{};
  description.lfHeight = -MulDiv(font.size_pt, static_cast<int>(dpi), 72);
  description.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = CLEARTYPE_QUALITY;
  const std::wstring face = to_wide(font.family);
  wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  UniqueFont made(CreateFontIndirectW(&description));
  if (!made) throw std::runtime_error(last_error_text("Cannot create the font " + font.family));
  HFONT handle = made.get();
  fonts_.emplace(std::move(key), std::move(made));
  return handle;
}

ui::Size FontCache::measure(const ui::Font& font, std::string_view text) {
  WindowDc screen(nullptr);
  SelectedObject selected(screen.get(), get(font, USER_DEFAULT_SCREEN_DPI));
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  const std::wstring wide = to_wide(text);
  SIZE extent{};
  GetTextExtentPoint32W(screen.get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
  return {static_cast<int>(extent.cx), static_cast<int>(metrics.tmHeight)};
}

int line_height(HFONT font) {
  WindowDc screen(nullptr);
  SelectedObject selected(screen.get(), font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  return static_cast<int>(metrics.tmHeight);
}

}  // namespace win32
