#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "app/auto_clicker_gui.h"
#include "platform/headless/headless_platform.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// The program's windows on the real Win32 backend; the rest of the platform stays in memory. A
// message box is noted instead of shown, and none is expected.
class Win32AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<win32::Win32Backend>();
    tk = backend.get();
    tk->set_message_box_hook([this](ui::MessageKind, const std::string& title,
                                    const std::string& text) { boxes += title + ": " + text; });
    hp.platform.toolkit = std::move(backend);
    app = std::make_unique<AutoClickerGUI>(hp.platform);
    tk->flush_layouts();
    main = tk->hwnd_of(*app->root);
    ASSERT_NE(main, nullptr);
  }
  void TearDown() override {
    app.reset();
    EXPECT_EQ(boxes, "");
  }

  headless::HeadlessPlatform hp;
  win32::Win32Backend* tk = nullptr;
  std::unique_ptr<AutoClickerGUI> app;
  HWND main = nullptr;
  std::string boxes;
};

// A window's text, as a screen reader reads it.
inline std::string window_text(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetWindowTextW(hwnd, buffer, 256);
  return win32::to_utf8(buffer);
}
