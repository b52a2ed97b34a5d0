#include "platform/win32/toolkit/icons.h"

#include <stdexcept>

#include "platform/win32/wide.h"

namespace win32 {

namespace {

constexpr DWORD ICON_RESOURCE_VERSION = 0x00030000;

// Some loaders fail without saying why; a file they can't use is then invalid data.
std::runtime_error failure(const std::string& what) {
  const DWORD code = GetLastError();
  return std::runtime_error(error_text(what, code ? code : ERROR_INVALID_DATA));
}

UniqueIcon load_sized(const std::wstring& path, const std::string& what, int size) {
  SetLastError(0);
  auto icon = static_cast<HICON>(
      LoadImageW(nullptr, path.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
  if (!icon) throw failure(what);
  return UniqueIcon(icon);
}

UniqueIcon png_sized(const std::string& png, const std::string& what, int size) {
  SetLastError(0);
  auto* bits = reinterpret_cast<PBYTE>(const_cast<char*>(png.data()));
  HICON icon = CreateIconFromResourceEx(bits, static_cast<DWORD>(png.size()), TRUE,
                                        ICON_RESOURCE_VERSION, size, size, LR_DEFAULTCOLOR);
  if (!icon) throw failure(what);
  return UniqueIcon(icon);
}

}  // namespace

IconPair load_ico_file(const std::string& path, UINT dpi) {
  const std::wstring wide = to_wide(path);
  const std::string what = "Cannot load the icon " + path;
  return {load_sized(wide, what, GetSystemMetricsForDpi(SM_CXICON, dpi)),
          load_sized(wide, what, GetSystemMetricsForDpi(SM_CXSMICON, dpi))};
}

std::string read_file(const std::string& path) {
  UniqueHandle file(CreateFileW(to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) throw failure("Cannot open " + path);
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) throw failure("Cannot read " + path);
  if (size.QuadPart > (64 << 20)) throw std::runtime_error("Cannot read " + path + ": too large");
  std::string content(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!content.empty() &&
      (!ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) ||
       read != content.size())) {
    throw failure("Cannot read " + path);
  }
  return content;
}

IconPair icons_from_png(const std::string& png, const std::string& source, UINT dpi) {
  static constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
  if (png.compare(0, sizeof SIGNATURE - 1, SIGNATURE) != 0) {
    throw std::runtime_error(error_text("Cannot load the image " + source, ERROR_INVALID_DATA));
  }
  const std::string what = "Cannot load the image " + source;
  return {png_sized(png, what, GetSystemMetricsForDpi(SM_CXICON, dpi)),
          png_sized(png, what, GetSystemMetricsForDpi(SM_CXSMICON, dpi))};
}

void show_icons(HWND window, const IconPair& icons) {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big.get()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
}

}  // namespace win32
