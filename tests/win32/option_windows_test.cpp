#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/wide.h"
#include "tests/win32/win32_app_fixture.h"

// The Record & Playback window's real menu bar and the option windows it opens, on the Win32
// backend; the rest of the platform stays in memory.
namespace {

using Strings = std::vector<std::string>;

std::string item_text(HMENU menu, int position) {
  wchar_t buffer[128] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
  return win32::to_utf8(buffer);
}

// The texts of a menu's items; a popup's text is followed by its items in brackets.
std::string read_menu(HMENU menu) {
  std::string out;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    if (info.fType & MFT_SEPARATOR) out += "|";
    out += item_text(menu, i);
    if (info.hSubMenu) out += " [" + read_menu(info.hSubMenu) + "]";
  }
  return out;
}

class Win32OptionWindows : public Win32AppTest {
 protected:
  void SetUp() override {
    Win32AppTest::SetUp();
    app->record_playback();
    tk->flush_layouts();
    rp = tk->hwnd_of(*app->record_playback_window);
    ASSERT_NE(rp, nullptr);
  }

  // Chooses the menu item at `path` (positions) as a click on it would.
  void choose(const std::vector<int>& path) {
    HMENU menu = GetMenu(rp);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) menu = GetSubMenu(menu, path[i]);
    const UINT id = GetMenuItemID(menu, path.back());
    SendMessageW(rp, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    tk->flush_layouts();
  }
  HWND option_window() const {
    for (const auto& child : app->record_playback_window->children()) {
      if (child->alive() && child->kind() == ui::WidgetKind::Window) return tk->hwnd_of(*child);
    }
    return nullptr;
  }

  HWND rp = nullptr;
};

TEST_F(Win32OptionWindows, MenuBarIsARealMenuWithItsCascades) {
  HMENU bar = GetMenu(rp);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(
      read_menu(bar),
      "Options [Playback [Speed, Repeat], Recording [Options], Settings [Hotkeys, View, Other]], "
      "Help []");
  HMENU help = GetSubMenu(bar, 1);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(GetMenuItemCount(help), 0);
  // The bar takes its height from the frame: the client area is still 400 x 300.
  RECT client{};
  GetClientRect(rp, &client);
  const int dpi = static_cast<int>(GetDpiForWindow(rp));
  EXPECT_EQ(client.right, MulDiv(400, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(300, dpi, 96));
}

// The rectangle, in the window's client coordinates, of its control showing `text`.
RECT child_rect(HWND window, const std::string& text) {
  struct Search {
    std::string text;
    HWND found = nullptr;
  } search{text};
  EnumChildWindows(
      window,
      [](HWND child, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        if (window_text(child) != s.text) return TRUE;
        s.found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  RECT r{};
  EXPECT_NE(search.found, nullptr) << text;
  if (!search.found) return r;
  GetWindowRect(search.found, &r);
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// A rectangle of 96-DPI pixels scaled to the window's DPI, as the backend scales every size.
RECT scaled(RECT r, int dpi) {
  return {MulDiv(r.left, dpi, 96), MulDiv(r.top, dpi, 96), MulDiv(r.right, dpi, 96),
          MulDiv(r.bottom, dpi, 96)};
}

::testing::AssertionResult same_rect(const RECT& got, const RECT& want) {
  if (EqualRect(&got, &want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "{" << got.left << ", " << got.top << ", " << got.right << ", " << got.bottom
         << "} instead of {" << want.left << ", " << want.top << ", " << want.right << ", "
         << want.bottom << "}";
}

// Each window as it shows when right (seen at 96 and 144 DPI), in 96-DPI client pixels: its set
// size, or taller where its content needs it (Hotkeys Setting), and "Ok" and "Cancel" whole at
// their natural size.
struct Opened {
  std::vector<int> path;
  std::string title;
  RECT client, ok, cancel;
};

TEST_F(Win32OptionWindows, EachWindowHasItsTitleAndClientSizeAndHandsTheGrabBack) {
  const std::vector<Opened> cases = {
      {{0, 0, 0}, "Speed Setting", {0, 0, 300, 200}, {45, 116, 145, 144}, {155, 116, 255, 144}},
      {{0, 0, 1}, "Repeat Setting", {0, 0, 320, 200}, {55, 134, 155, 162}, {165, 134, 265, 162}},
      {{0, 1, 0}, "Recording Options", {0, 0, 300, 250}, {45, 188, 145, 216}, {155, 188, 255, 216}},
      {{0, 2, 0}, "Hotkeys Setting", {0, 0, 300, 168}, {45, 120, 145, 148}, {155, 120, 255, 148}},
      {{0, 2, 1}, "View Settings", {0, 0, 300, 150}, {45, 84, 145, 112}, {155, 84, 255, 112}},
      {{0, 2, 2}, "Other Settings", {0, 0, 300, 200}, {45, 140, 145, 168}, {155, 140, 255, 168}},
  };
  for (const Opened& c : cases) {
    SCOPED_TRACE(c.title);
    choose(c.path);
    HWND window = option_window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window_text(window), c.title);
    EXPECT_EQ(GetWindow(window, GW_OWNER), rp);
    RECT client{};
    GetClientRect(window, &client);
    const int dpi = static_cast<int>(GetDpiForWindow(window));
    EXPECT_TRUE(same_rect(client, scaled(c.client, dpi)));
    EXPECT_TRUE(same_rect(child_rect(window, "Ok"), scaled(c.ok, dpi)));
    EXPECT_TRUE(same_rect(child_rect(window, "Cancel"), scaled(c.cancel, dpi)));
    EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME, 0) << "not resizable";
    EXPECT_FALSE(IsWindowEnabled(rp));
    EXPECT_FALSE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowEnabled(window));

    SendMessageW(window, WM_CLOSE, 0, 0);
    tk->flush_layouts();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(IsWindowEnabled(rp));
    EXPECT_FALSE(IsWindowEnabled(main)) << "the grab did not go back to Record & Playback";
  }
}

TEST_F(Win32OptionWindows, ClosingRecordPlaybackTakesAnOpenOptionWindowAlong) {
  choose({0, 2, 2});
  HWND window = option_window();
  ASSERT_NE(window, nullptr);
  SendMessageW(rp, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(rp));
  EXPECT_TRUE(IsWindowEnabled(main));
}

}  // namespace
