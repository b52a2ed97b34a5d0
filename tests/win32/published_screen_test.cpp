#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/screen/virtual_screen.h"
#include "toolkit_support.h"

// The screen that playback moves are placed on is read again when the display changes.
namespace {

bool same(const platform::ScreenRect& a, const platform::ScreenRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

class PublishedScreen : public toolkit_test::Win32Toolkit {};

TEST_F(PublishedScreen, ADisplayChangeReachingTheProgramsWindowRereadsIt) {
  make_main("display change", 200, 100);
  show();
  const platform::ScreenRect real = win32::virtual_screen();
  win32::publish_screen({real.left + 10, real.top, real.width / 2, real.height / 2});
  ASSERT_FALSE(same(win32::published_screen(), real));
  SendMessageW(hwnd(*root), WM_DISPLAYCHANGE, 32, MAKELPARAM(real.width, real.height));
  EXPECT_TRUE(same(win32::published_screen(), real));
}

}  // namespace
