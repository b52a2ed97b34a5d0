#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app_fixture.h"

// The application with its Record & Playback window open, and ways to reach the option windows
// its menu bar opens and the controls in them.
using Strings = std::vector<std::string>;

class OptionWindowsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button));
    rp = app->record_playback_window;
    ASSERT_TRUE(rp);
  }

  // The menu item at `path` ("Options", "Settings", "Other") of the Record & Playback window.
  static const ui::MenuItem* menu_item(const ui::Window& window, const Strings& path) {
    const std::vector<ui::MenuItem>* items = &window.menu()->items;
    const ui::MenuItem* found = nullptr;
    for (const std::string& label : path) {
      found = nullptr;
      for (const ui::MenuItem& item : *items) {
        if (item.label == label) found = &item;
      }
      if (!found) return nullptr;
      items = &found->items;
    }
    return found;
  }

  // Chooses the menu command at `path` and returns the window it opened.
  std::shared_ptr<ui::Window> choose(const Strings& path) {
    const ui::MenuItem* item = menu_item(*rp, path);
    EXPECT_TRUE(item && item->command);
    if (!item || !item->command) return nullptr;
    ui::dispatch(hp.toolkit, item->command);
    return last_option_window();
  }

  std::shared_ptr<ui::Window> last_option_window() const {
    std::shared_ptr<ui::Window> found;
    for (const auto& child : rp->children()) {
      if (child->alive() && child->kind() == ui::WidgetKind::Window) {
        found = std::static_pointer_cast<ui::Window>(child);
      }
    }
    return found;
  }

  template <class T = ui::Widget>
  std::shared_ptr<T> widget(const ui::Window& window, std::string_view text) const {
    auto found = hp.toolkit.find_as<T>(window, text);
    EXPECT_TRUE(found) << text;
    return found;
  }
  template <class T>
  std::shared_ptr<T> only(const ui::Widget& parent) const {
    for (const auto& child : parent.children()) {
      if (auto typed = std::dynamic_pointer_cast<T>(child)) return typed;
      if (auto deeper = only<T>(*child)) return deeper;
    }
    return nullptr;
  }
  void press(const ui::Window& window, std::string_view text) {
    const auto button = widget(window, text);
    ASSERT_TRUE(button);
    EXPECT_TRUE(hp.toolkit.click(*button));
  }
  void tick(const ui::Window& window, std::string_view text) {
    const auto box = widget(window, text);
    ASSERT_TRUE(box);
    EXPECT_TRUE(hp.toolkit.click(*box));
  }

  std::shared_ptr<ui::Window> rp;
};
