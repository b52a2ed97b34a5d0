#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui {

// A classic menu: an item either runs a command or opens a cascade of further items.
// A cascade with no items opens empty. No tear-off entries.
struct MenuItem {
  std::string label;
  std::function<void()> command;  // for a command item
  std::vector<MenuItem> items;    // for a cascade
  bool cascade = false;

  static MenuItem command_item(std::string label, std::function<void()> command) {
    return MenuItem{std::move(label), std::move(command), {}, false};
  }
  static MenuItem cascade_item(std::string label, std::vector<MenuItem> items) {
    return MenuItem{std::move(label), {}, std::move(items), true};
  }
};

// The menu bar of a window: its top-level items are cascades.
struct MenuBar {
  std::vector<MenuItem> items;
};

}  // namespace ui
