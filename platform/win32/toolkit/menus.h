#pragma once

#include <windows.h>

#include <functional>
#include <map>

#include "platform/win32/handles.h"
#include "ui/toolkit/menu.h"

namespace win32 {

using MenuCommands = std::map<UINT, std::function<void()>>;

// A real menu bar for `bar`: cascades become popup menus (an empty one opens empty), command
// items get ids from `next_id` on, recorded in `commands`. Labels show "&" as written.
UniqueMenu build_menu_bar(const ui::MenuBar& bar, MenuCommands& commands, UINT& next_id);

}  // namespace win32
