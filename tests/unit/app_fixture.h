#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/auto_clicker_gui.h"
#include "platform/headless/headless_platform.h"

// An AutoClickerGUI built over in-memory stand-ins, on the test's thread as interface thread.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { build(); }
  void TearDown() override { app.reset(); }
  void build() {
    app.reset();
    app = std::make_unique<AutoClickerGUI>(hp.platform);
  }

  headless::HeadlessPlatform hp;
  std::unique_ptr<AutoClickerGUI> app;
};
