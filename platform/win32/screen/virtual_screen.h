#pragma once

#include "platform/screen_geometry.h"

// The virtual screen (every monitor) in physical pixels, where absolute input lands.
namespace win32 {

// Read from the system now: four calls, about 0.1 ms each under Wine.
platform::ScreenRect virtual_screen();

// The screen as last read by refresh_published_screen(), whole from any thread; read from the
// system at the first use. A playback refreshes it at its start and the interface thread at
// every display change, so that a move need not ask the system.
platform::ScreenRect published_screen();
void refresh_published_screen();

// Sets the published screen; tests use it to stand for a display that has just changed.
void publish_screen(const platform::ScreenRect& screen);

}  // namespace win32
