#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "clicker/click_run.h"
#include "platform/headless/headless_platform.h"

// The application over in-memory stand-ins, with the test's thread as the interface thread:
// the worker's widget requests are served while the test pumps.
class ClickRunFixture : public ::testing::Test {
 protected:
  headless::HeadlessPlatform hp;
  std::unique_ptr<AutoClickerGUI> gui = std::make_unique<AutoClickerGUI>(hp.platform);

  void press_start() { ASSERT_TRUE(hp.toolkit.click(*gui->start_button)); }
  void press_stop() { ASSERT_TRUE(hp.toolkit.click(*gui->stop_button)); }
  void repeat(std::string count) {
    gui->repeat_mode->set("repeat");
    type(*gui->repeat_times, std::move(count));
  }
  void type(ui::Widget& field, std::string text) { field.set_text(std::move(text)); }
  // Serves the worker until its run is over; false if it goes on for seconds of real time.
  bool until_idle() {
    return hp.toolkit.pump_until([&] {
      const auto run = gui->click_thread.get();
      return !gui->clicking && run && run->finished();
    });
  }
  bool idle_buttons() const { return gui->start_button->enabled() && !gui->stop_button->enabled(); }
  bool running_buttons() const {
    return !gui->start_button->enabled() && gui->stop_button->enabled();
  }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& box : hp.toolkit.boxes()) texts.push_back(box.title + ": " + box.text);
    return texts;
  }
};
