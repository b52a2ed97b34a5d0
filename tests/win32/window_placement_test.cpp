#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/auto_clicker_gui.h"
#include "platform/headless/headless_platform.h"
#include "platform/win32/toolkit/win32_backend.h"

// Where windows open, at whatever DPI the Wine prefix has (the suite also runs at 144 DPI).
namespace {

int scaled(int value, UINT dpi) { return MulDiv(value, static_cast<int>(dpi), 96); }

RECT outer_of(HWND hwnd) {
  RECT r{};
  GetWindowRect(hwnd, &r);
  return r;
}

RECT client_of(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// A run asked for a DPI (MOTRELLE_EXPECT_DPI) gets it, or the tests below prove nothing.
TEST(WindowPlacement, TheSystemHasTheDpiTheRunAskedFor) {
  const char* wanted = std::getenv("MOTRELLE_EXPECT_DPI");
  if (wanted == nullptr) GTEST_SKIP() << "no DPI asked for";
  EXPECT_EQ(GetDpiForSystem(), static_cast<UINT>(std::atoi(wanted)));
}

class HotkeyWindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<win32::Win32Backend>();
    tk = backend.get();
    tk->set_message_box_hook([](ui::MessageKind, const std::string& title,
                                const std::string& text) { ADD_FAILURE() << title << text; });
    hp.platform.toolkit = std::move(backend);
    app = std::make_unique<AutoClickerGUI>(hp.platform);
    tk->flush_layouts();
  }

  headless::HeadlessPlatform hp;
  win32::Win32Backend* tk = nullptr;
  std::unique_ptr<AutoClickerGUI> app;
};

// The Hotkey Setting window opens at the main window's position plus half its client size, less
// half its own: one unit for all of these, so the same place at every scale.
TEST_F(HotkeyWindowPlacement, OpensCentredOnTheMainWindowAtAnyScale) {
  HWND main = tk->hwnd_of(*app->root);
  const UINT dpi = GetDpiForWindow(main);
  for (const POINT at : {POINT{40, 30}, POINT{301, 157}}) {
    SCOPED_TRACE(at.x);
    SetWindowPos(main, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(client_of(main).right, scaled(600, dpi));
    EXPECT_EQ(client_of(main).bottom, scaled(405, dpi));
    app->hotkey_settings();
    tk->flush_layouts();
    const auto dialog = std::static_pointer_cast<ui::Window>(app->root->children().back());
    ASSERT_EQ(dialog->title(), "Hotkey Setting");
    HWND shown = tk->hwnd_of(*dialog);
    EXPECT_EQ(client_of(shown).right, scaled(250, dpi));
    EXPECT_EQ(client_of(shown).bottom, scaled(200, dpi));
    const RECT main_outer = outer_of(main);
    const RECT dialog_outer = outer_of(shown);
    // Within a device pixel: the model's 96-DPI pixels round once on the way.
    EXPECT_NEAR(dialog_outer.left - main_outer.left, scaled(600 / 2 - 250 / 2, dpi), 2);
    EXPECT_NEAR(dialog_outer.top - main_outer.top, scaled(405 / 2 - 200 / 2, dpi), 2);
    dialog->request_close();
  }
}

}  // namespace
