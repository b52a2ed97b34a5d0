#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

// A Win32 backend with a small main window of its own, message boxes recorded instead of shown.
namespace toolkit_test {

struct Box {
  ui::MessageKind kind;
  std::string title;
  std::string text;
};

class Win32Toolkit : public ::testing::Test {
 protected:
  Win32Toolkit() {
    tk.set_message_box_hook(
        [this](ui::MessageKind kind, const std::string& title, const std::string& text) {
          boxes.push_back({kind, title, text});
        });
  }
  ~Win32Toolkit() override {
    for (const auto& file : files) DeleteFileW(win32::to_wide(file).c_str());
  }

  std::shared_ptr<ui::Window> make_main(const std::string& title, int width, int height) {
    root = ui::Window::create_main(tk, title);
    root->geometry(width, height);
    return root;
  }

  // Lays out, shows and paints the main window, top-most so that its pixels are on the screen.
  void show() {
    tk.window_op(*root, ui::WindowOp::Show);
    HWND hwnd = tk.hwnd_of(*root);
    SetWindowPos(hwnd, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    pump();
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    Sleep(300);
    pump();
  }

  // Handles what is waiting in the queue: deferred layouts, paints, posted notifications.
  void pump() {
    tk.flush_layouts();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  HWND hwnd(const ui::Widget& widget) const { return tk.hwnd_of(widget); }

  std::string text_of(const ui::Widget& widget) const {
    wchar_t buffer[256] = {};
    GetWindowTextW(hwnd(widget), buffer, 256);
    return win32::to_utf8(buffer);
  }

  // The colour on the screen at a point of the widget's client area.
  COLORREF pixel(const ui::Widget& widget, int x, int y) const {
    POINT at{x, y};
    ClientToScreen(hwnd(widget), &at);
    const win32::WindowDc screen(nullptr);
    return GetPixel(screen.get(), at.x, at.y);
  }

  std::string temp_file(const std::string& name, const std::string& content) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    std::string path = win32::to_utf8(folder) + name;
    const win32::UniqueHandle file(CreateFileW(win32::to_wide(path).c_str(), GENERIC_WRITE, 0,
                                               nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                               nullptr));
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                          nullptr))
        << path;
    files.push_back(path);
    return path;
  }

  win32::Win32Backend tk;
  std::shared_ptr<ui::Window> root;
  std::vector<Box> boxes;
  std::vector<std::string> files;
};

// Near a colour: GDI on some displays dithers or rounds a little.
inline ::testing::AssertionResult near_color(COLORREF got, ui::Color want) {
  constexpr int TOLERANCE = 6;
  if (std::abs(GetRValue(got) - want.r) <= TOLERANCE &&
      std::abs(GetGValue(got) - want.g) <= TOLERANCE &&
      std::abs(GetBValue(got) - want.b) <= TOLERANCE) {
    return ::testing::AssertionSuccess();
  }
  char text[64];
  snprintf(text, sizeof text, "#%02X%02X%02X instead of #%02X%02X%02X", GetRValue(got),
           GetGValue(got), GetBValue(got), want.r, want.g, want.b);
  return ::testing::AssertionFailure() << text;
}

// Pack options spelled out, one call per widget.
inline ui::PackOptions packed(ui::Side side, ui::Fill fill = ui::Fill::None, ui::Pad padx = {},
                              ui::Pad pady = {}, ui::Anchor anchor = ui::Anchor::Center,
                              bool expand = false) {
  ui::PackOptions options;
  options.side = side;
  options.fill = fill;
  options.expand = expand;
  options.padx = padx;
  options.pady = pady;
  options.anchor = anchor;
  return options;
}

}  // namespace toolkit_test
