#include "platform/win32/toolkit/menus.h"

#include <stdexcept>
#include <string>

#include "platform/win32/wide.h"

namespace win32 {

namespace {

// Menus read a single "&" as the mark of an access key; doubled, it shows as itself.
std::wstring menu_label(const std::string& label) {
  std::wstring wide;
  for (wchar_t c : to_wide(label)) {
    wide.push_back(c);
    if (c == L'&') wide.push_back(L'&');
  }
  return wide;
}

void append_items(HMENU menu, const std::vector<ui::MenuItem>& items, MenuCommands& commands,
                  UINT& next_id) {
  for (const ui::MenuItem& item : items) {
    const std::wstring label = menu_label(item.label);
    if (item.cascade) {
      UniqueMenu popup(CreatePopupMenu());
      if (!popup) throw std::runtime_error(last_error_text("Cannot create a menu"));
      append_items(popup.get(), item.items, commands, next_id);
      // Once appended, the popup belongs to `menu` and goes with it.
      if (!AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup.get()),
                       label.c_str())) {
        throw std::runtime_error(last_error_text("Cannot add a menu"));
      }
      (void)popup.release();
    } else {
      const UINT id = next_id++;
      if (!AppendMenuW(menu, MF_STRING, id, label.c_str())) {
        throw std::runtime_error(last_error_text("Cannot add a menu item"));
      }
      commands[id] = item.command;
    }
  }
}

}  // namespace

UniqueMenu build_menu_bar(const ui::MenuBar& bar, MenuCommands& commands, UINT& next_id) {
  UniqueMenu menu(CreateMenu());
  if (!menu) throw std::runtime_error(last_error_text("Cannot create the menu bar"));
  append_items(menu.get(), bar.items, commands, next_id);
  return menu;
}

}  // namespace win32
