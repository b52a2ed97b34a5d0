#include <gtest/gtest.h>
#include <windows.h>
// commctrl.h needs the types of windows.h.
#include <commctrl.h>

#include <string>

#include "platform/win32/handles.h"
#include "tests/win32/win32_app_fixture.h"

namespace {

// The real main window on the Win32 backend; the rest of the platform stays in memory.
class Win32MainWindow : public Win32AppTest {
 protected:
  std::string text_of(const ui::Widget& w) const { return window_text(tk->hwnd_of(w)); }

  std::string cue_of(const ui::Entry& e) const {
    wchar_t buffer[64] = {};
    SendMessageW(tk->hwnd_of(e), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 64);
    return win32::to_utf8(buffer);
  }

  // The colour on the screen at a point of a widget's client area.
  COLORREF screen_pixel(const ui::Widget& w, int x, int y) const {
    POINT p{x, y};
    ClientToScreen(tk->hwnd_of(w), &p);
    const win32::WindowDc screen(nullptr);
    return GetPixel(screen.get(), p.x, p.y);
  }
};

TEST_F(Win32MainWindow, HasItsTitleAndAFixedClientSizeAt96Dpi) {
  wchar_t title[64] = {};
  GetWindowTextW(main, title, 64);
  EXPECT_EQ(win32::to_utf8(title), "Motrelle v1.0.0");
  RECT client{};
  GetClientRect(main, &client);
  const UINT dpi = GetDpiForWindow(main);
  EXPECT_EQ(client.right - client.left, MulDiv(600, static_cast<int>(dpi), 96));
  EXPECT_EQ(client.bottom - client.top, MulDiv(405, static_cast<int>(dpi), 96));
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
}

TEST_F(Win32MainWindow, ControlsShowTheirTextsPlaceholdersAndStates) {
  EXPECT_EQ(text_of(*app->start_button), "Start (F6)");
  EXPECT_EQ(text_of(*app->stop_button), "Stop (F6)");
  EXPECT_EQ(text_of(*app->hotkey_button), "Hotkey setting");
  EXPECT_EQ(text_of(*app->record_playback_button), "Record & Playback");
  EXPECT_EQ(text_of(*app->url_label), std::string(AutoClickerGUI::PROJECT_ADDRESS));
  EXPECT_EQ(text_of(*app->mouse_button), "Left");
  EXPECT_EQ(text_of(*app->click_type), "Single");
  EXPECT_TRUE(IsWindowEnabled(tk->hwnd_of(*app->start_button)));
  EXPECT_FALSE(IsWindowEnabled(tk->hwnd_of(*app->stop_button)));

  const std::pair<const ui::Entry*, const char*> cues[] = {
      {app->hours_entry.get(), "0"},  {app->mins_entry.get(), "0"},
      {app->secs_entry.get(), "0"},   {app->millisecs_entry.get(), "100"},
      {app->repeat_times.get(), "1"}, {app->x_pos.get(), "0"},
      {app->y_pos.get(), "0"}};
  for (auto [entry, cue] : cues) {
    EXPECT_EQ(cue_of(*entry), cue);
    EXPECT_EQ(text_of(*entry), "");
  }
}

TEST_F(Win32MainWindow, RadioButtonsShowTheInitialChoices) {
  // The checked radio buttons are the ones whose value the variable holds.
  std::string texts;
  EnumChildWindows(
      main,
      [](HWND child, LPARAM out) -> BOOL {
        wchar_t cls[32] = {};
        GetClassNameW(child, cls, 32);
        const LONG type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
        if (lstrcmpiW(cls, L"Button") == 0 &&
            (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) &&
            SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED) {
          wchar_t text[64] = {};
          GetWindowTextW(child, text, 64);
          *reinterpret_cast<std::string*>(out) += win32::to_utf8(text) + ";";
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  EXPECT_EQ(texts, "Repeat until stopped;Current location;");
}

TEST_F(Win32MainWindow, ButtonsArePaintedInTheThemeColours) {
  ShowWindow(main, SW_SHOWNORMAL);
  SetWindowPos(main, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  UpdateWindow(main);
  RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(200);
  RECT r{};
  GetClientRect(tk->hwnd_of(*app->start_button), &r);
  // Left of the text, clear of the rounded corners.
  EXPECT_EQ(screen_pixel(*app->start_button, 12, r.bottom / 2), RGB(0x3B, 0x8E, 0xD0));
  EXPECT_EQ(screen_pixel(*app->stop_button, 12, r.bottom / 2), RGB(0xA7, 0xC7, 0xE7));
}

}  // namespace
