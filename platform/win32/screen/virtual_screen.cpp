#include "platform/win32/screen/virtual_screen.h"

#include <windows.h>

#include <mutex>

namespace win32 {

namespace {

struct Published {
  std::mutex mutex;
  platform::ScreenRect screen = virtual_screen();
};

Published& published() {
  static Published p;
  return p;
}

}  // namespace

platform::ScreenRect virtual_screen() {
  return {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
          GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

platform::ScreenRect published_screen() {
  Published& p = published();
  std::lock_guard lock(p.mutex);
  return p.screen;
}

void publish_screen(const platform::ScreenRect& screen) {
  Published& p = published();
  std::lock_guard lock(p.mutex);
  p.screen = screen;
}

void refresh_published_screen() { publish_screen(virtual_screen()); }

}  // namespace win32
