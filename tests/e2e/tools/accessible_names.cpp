// Reads the controls of a shown top-level window as a screen reader does, for end-to-end
// scripts: what each control says of itself (WM_GETTEXT) and the name Active Accessibility
// gives it (accName of its client object), with whether it takes input and has the focus.
//
//   e2e_accessible_names TITLE
//
// Prints one line per visible control of the first visible window titled exactly TITLE, in
// window order, fields separated by tabs:
//   X Y WIDTH HEIGHT <tab> CLASS <tab> enabled|disabled[,focused] <tab> TEXT <tab> NAME
// with the rectangle in screen pixels and the texts in UTF-8 (NAME is "-" when there is none).
// Exits 1 when there is no such window.
#include <windows.h>
// oleacc.h needs the types of windows.h.
#include <oleacc.h>

#include <cstdio>
#include <string>

#include "tests/e2e/tools/top_window.h"

namespace {

// IID_IAccessible, spelled out: MinGW's import library links that name as a function of
// oleacc.dll, not as its data.
constexpr GUID ACCESSIBLE = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string utf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

// Through WM_GETTEXT, as another process reads it.
std::wstring text_of(HWND window) {
  wchar_t buffer[512] = {};
  const auto length = SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(buffer));
  return {buffer, static_cast<std::size_t>(length)};
}

std::string accessible_name(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), ACCESSIBLE,
                                        reinterpret_cast<void**>(&object))) ||
      !object) {
    return "-";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  const HRESULT got = object->get_accName(self, &name);
  object->Release();
  if (got != S_OK || !name) return "-";
  std::string out = utf8(name, static_cast<int>(SysStringLen(name)));
  SysFreeString(name);
  return out;
}

BOOL CALLBACK print_control(HWND control, LPARAM focus) {
  if (!IsWindowVisible(control)) return TRUE;
  RECT r{};
  GetWindowRect(control, &r);
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  std::string state = IsWindowEnabled(control) ? "enabled" : "disabled";
  if (reinterpret_cast<HWND>(focus) == control) state += ",focused";
  const std::wstring text = text_of(control);
  std::printf("%ld %ld %ld %ld\t%s\t%s\t%s\t%s\n", r.left, r.top, r.right - r.left,
              r.bottom - r.top, utf8(name, lstrlenW(name)).c_str(), state.c_str(),
              utf8(text.data(), static_cast<int>(text.size())).c_str(),
              accessible_name(control).c_str());
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: e2e_accessible_names TITLE\n");
    return 2;
  }
  const std::string title = argv[1];  // the program's titles are plain ASCII
  HWND window = e2e::find_top_window(title);
  if (!window) return 1;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  GUITHREADINFO gui{};
  gui.cbSize = sizeof gui;
  GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
  EnumChildWindows(window, &print_control, reinterpret_cast<LPARAM>(gui.hwndFocus));
  CoUninitialize();
  return 0;
}
