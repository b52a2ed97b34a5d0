#include <windows.h>

#include <string>

#include "platform/win32/factories.h"
#include "platform/win32/wide.h"

namespace win32 {
namespace {

class Win32Files : public platform::Files {
 public:
  bool exists(const std::string& path) const override {
    return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  bool is_directory(const std::string& path) const override {
    const DWORD attributes = GetFileAttributesW(to_wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  std::string current_directory() const override {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    const DWORD written = GetCurrentDirectoryW(n, dir.data());
    dir.resize(written);
    return to_utf8(dir);
  }
  std::optional<std::string> executable_directory() const override {
    std::wstring path(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0 || n >= path.size()) return std::nullopt;
    path.resize(n);
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return std::nullopt;
    return to_utf8(path.substr(0, slash));
  }
  std::string join(const std::string& folder, const std::string& name) const override {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + "\\" + name;
  }
};

}  // namespace

std::unique_ptr<platform::Files> make_files() { return std::make_unique<Win32Files>(); }

}  // namespace win32
