#include <stdexcept>

#include "tests/win32/toolkit_support.h"

namespace {

using toolkit_test::Win32Toolkit;

using ToolkitWindow = Win32Toolkit;

RECT client_rect(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

TEST_F(ToolkitWindow, TitleWithAmpersandAndClientSizeReadBack) {
  make_main("Record & Playback", 320, 210);
  root->set_resizable(false, false);
  HWND main = hwnd(*root);
  EXPECT_EQ(text_of(*root), "Record & Playback");
  const int dpi = static_cast<int>(GetDpiForWindow(main));
  const RECT client = client_rect(main);
  EXPECT_EQ(client.right, MulDiv(320, dpi, 96));
  EXPECT_EQ(client.bottom, MulDiv(210, dpi, 96));
  const LONG style = GetWindowLongW(main, GWL_STYLE);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);

  root->set_title("Motrelle & Co");
  EXPECT_EQ(text_of(*root), "Motrelle & Co");
}

TEST_F(ToolkitWindow, ResizableWindowHasAFrameAndTellsTheModelItsNewSize) {
  make_main("Sizes", 300, 200);
  HWND main = hwnd(*root);
  EXPECT_TRUE(GetWindowLongW(main, GWL_STYLE) & WS_THICKFRAME);
  const int dpi = static_cast<int>(GetDpiForWindow(main));
  RECT outer{};
  GetWindowRect(main, &outer);
  SetWindowPos(main, nullptr, 0, 0, outer.right - outer.left + MulDiv(40, dpi, 96),
               outer.bottom - outer.top + MulDiv(20, dpi, 96), SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(root->size(), (ui::Size{340, 220}));
  // Positions too are in 96-DPI pixels.
  SetWindowPos(main, nullptr, MulDiv(123, dpi, 96), MulDiv(77, dpi, 96), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(root->x(), 123);
  EXPECT_EQ(root->y(), 77);
}

TEST_F(ToolkitWindow, ProgramMovesTheWindowAndAddsAMenuWithoutChangingTheClientSize) {
  make_main("Menus", 300, 200);
  root->move(50, 60);
  RECT outer{};
  GetWindowRect(hwnd(*root), &outer);
  const int dpi = static_cast<int>(GetDpiForWindow(hwnd(*root)));
  EXPECT_EQ(outer.left, MulDiv(50, dpi, 96));
  EXPECT_EQ(outer.top, MulDiv(60, dpi, 96));
  EXPECT_EQ(root->x(), 50);

  int opened = 0;
  root->set_menu({{ui::MenuItem::cascade_item(
                       "File", {ui::MenuItem::command_item("Save & Quit", [&] { ++opened; })}),
                   ui::MenuItem::cascade_item("Empty", {})}});
  HMENU bar = GetMenu(hwnd(*root));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 2);
  HMENU file = GetSubMenu(bar, 0);
  wchar_t label[64] = {};
  GetMenuStringW(file, 0, label, 64, MF_BYPOSITION);
  EXPECT_EQ(std::wstring(label), L"Save && Quit");  // shown as "Save & Quit"
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 0);
  SendMessageW(hwnd(*root), WM_COMMAND, MAKEWPARAM(GetMenuItemID(file, 0), 0), 0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(client_rect(hwnd(*root)).bottom, MulDiv(200, dpi, 96));
}

TEST_F(ToolkitWindow, GrabSwitchesTheOtherWindowsOffUntilReleasedOrDestroyed) {
  make_main("Main", 300, 200);
  auto first = ui::Window::create_child(*root, "First");
  first->grab_set();
  EXPECT_FALSE(IsWindowEnabled(hwnd(*root)));
  EXPECT_TRUE(IsWindowEnabled(hwnd(*first)));
  EXPECT_EQ(GetWindow(hwnd(*first), GW_OWNER), hwnd(*root));

  // A second grab takes over: the window that held it is switched off instead.
  auto second = ui::Window::create_child(*first, "Second");
  second->grab_set();
  EXPECT_FALSE(IsWindowEnabled(hwnd(*root)));
  EXPECT_FALSE(IsWindowEnabled(hwnd(*first)));
  second->destroy();
  EXPECT_TRUE(IsWindowEnabled(hwnd(*root)));
  EXPECT_TRUE(IsWindowEnabled(hwnd(*first)));

  first->grab_set();
  first->grab_release();
  EXPECT_TRUE(IsWindowEnabled(hwnd(*root)));
}

// Whether `upper` is above `lower` among the top-level windows.
bool above(HWND upper, HWND lower) {
  for (HWND next = GetWindow(upper, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT)) {
    if (next == lower) return true;
  }
  return false;
}

// The window holding the grab is the one that takes the input, so it is never hidden by a window
// it disables, and never leaves one of them on the screen alone: when the program restores the
// main window (as after a recording that minimised it), when the user minimises the holder and
// brings back either window.
TEST_F(ToolkitWindow, TheGrabHolderStaysInFrontOfTheWindowsItDisables) {
  make_main("Main", 300, 200);
  tk.window_op(*root, ui::WindowOp::Show);
  auto holder = ui::Window::create_child(*root, "Holder");
  holder->geometry(200, 100);
  holder->transient(*root);
  holder->grab_set();
  holder->focus_force();
  pump();
  HWND main = hwnd(*root);
  HWND front = hwnd(*holder);
  const auto settled = [&](const char* when) {
    for (int i = 0; i < 100 && !(above(front, main) && GetActiveWindow() == front); ++i) {
      pump();
      Sleep(10);
    }
    EXPECT_TRUE(above(front, main)) << when;
    EXPECT_EQ(GetActiveWindow(), front) << when;
    EXPECT_FALSE(IsIconic(front)) << when;
    EXPECT_FALSE(IsIconic(main)) << when;
  };
  settled("opened");

  root->iconify();
  pump();
  EXPECT_TRUE(IsIconic(main));
  root->deiconify();
  settled("the program restored the main window");

  SendMessageW(front, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  pump();
  EXPECT_TRUE(IsIconic(main)) << "the main window was left on the screen, disabled";
  SendMessageW(front, WM_SYSCOMMAND, SC_RESTORE, 0);
  settled("the user restored the holder");

  // The task bar restores a disabled window from outside.
  SendMessageW(front, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  pump();
  ShowWindow(main, SW_RESTORE);
  settled("the user restored the main window");
}

TEST_F(ToolkitWindow, ChildWindowAppearsOnceLaidOutAndCloseBoxRunsTheHandler) {
  make_main("Main", 300, 200);
  auto child = ui::Window::create_child(*root, "Child");
  int closes = 0;
  child->protocol_close([&] { ++closes; });
  pump();
  EXPECT_TRUE(IsWindowVisible(hwnd(*child)));
  SendMessageW(hwnd(*child), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(child->alive());

  child->protocol_close({});
  HWND gone = hwnd(*child);
  SendMessageW(gone, WM_CLOSE, 0, 0);  // no handler: the window is destroyed
  EXPECT_FALSE(child->alive());
  EXPECT_FALSE(IsWindow(gone));
}

// A 16 x 16 icon of 32-bit pixels, as an .ico file holds it.
std::string ico_file() {
  std::string ico;
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) ico.push_back(static_cast<char>(value >> (8 * i)));
  };
  const uint32_t image_size = 40 + 16 * 16 * 4 + 16 * 4;
  put(0, 2), put(1, 2), put(1, 2);                                      // ICONDIR
  put(16, 1), put(16, 1), put(0, 1), put(0, 1), put(1, 2), put(32, 2);  // ICONDIRENTRY
  put(image_size, 4), put(22, 4);
  put(40, 4), put(16, 4), put(32, 4), put(1, 2), put(32, 2);  // BITMAPINFOHEADER, height x2
  for (int i = 0; i < 6; ++i) put(0, 4);
  for (int i = 0; i < 16 * 16; ++i) put(0xFF3B8ED0, 4);  // opaque blue
  for (int i = 0; i < 16; ++i) put(0, 4);                // AND mask: all shown
  return ico;
}

// 4 x 4 blue pixels.
const unsigned char PNG[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x06, 0x00, 0x00, 0x00, 0xa9,
    0xf1, 0x9e, 0x7e, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xb0,
    0xee, 0xbb, 0xf0, 0x1f, 0x19, 0x33, 0x90, 0x2e, 0x00, 0x00, 0x6f, 0x1f, 0x29, 0x81, 0x92,
    0x53, 0xa3, 0x2b, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

HICON big_icon(HWND hwnd) {
  return reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
}

TEST_F(ToolkitWindow, IconsFromGoodFilesAndErrorsFromDamagedOnes) {
  make_main("Icons", 200, 100);
  const std::string good_ico = temp_file("motrelle_good.ico", ico_file());
  root->iconbitmap(good_ico);
  const HICON from_ico = big_icon(hwnd(*root));
  EXPECT_NE(from_ico, nullptr);

  const std::string png(reinterpret_cast<const char*>(PNG), sizeof PNG);
  root->iconphoto(temp_file("motrelle_good.png", png), true);
  EXPECT_NE(big_icon(hwnd(*root)), from_ico);
  auto later = ui::Window::create_child(*root, "Later");
  EXPECT_NE(big_icon(hwnd(*later)), nullptr);  // the default picture

  const std::string damaged = ico_file().substr(0, 30) + std::string(200, '\x7f');
  for (const auto& bad : {temp_file("motrelle_damaged.ico", damaged),
                          temp_file("motrelle_text.ico", "not an icon at all"),
                          std::string(R"(C:\no\such\motrelle.ico)")}) {
    SCOPED_TRACE(bad);
    try {
      root->iconbitmap(bad);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("(error "), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(root->iconphoto(temp_file("motrelle_damaged.png", png.substr(0, 40)), false),
               std::runtime_error);
  EXPECT_THROW(root->iconphoto(temp_file("motrelle_fake.png", ico_file()), false),
               std::runtime_error);
}

}  // namespace
