#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>

#include "app/auto_clicker_gui.h"
#include "platform/headless/headless_platform.h"

namespace {

using std::chrono::milliseconds;

// Counts every icon setting per window, failing the ones a test asks for.
class CountingBackend : public headless::HeadlessBackend {
 public:
  void set_icon(ui::Window& window, const std::string& path) override {
    if (fail_next) {
      fail_next = false;
      throw std::runtime_error("cannot set the icon");
    }
    HeadlessBackend::set_icon(window, path);
    ++settings[window.id()];
  }
  std::map<std::uint64_t, int> settings;
  bool fail_next = false;
};

class DialogIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<CountingBackend>();
    tk = backend.get();
    hp.platform.toolkit = std::move(backend);
    hp.files.files.insert(ICO);
    tk->icon_files[ICO] = "ico";
    app = std::make_unique<AutoClickerGUI>(hp.platform);
    dialog = ui::Window::create_child(*app->root, "Dialog");
  }
  void TearDown() override {
    dialog.reset();
    app.reset();
  }
  int settings() const {
    const auto it = tk->settings.find(dialog->id());
    return it == tk->settings.end() ? 0 : it->second;
  }

  static constexpr const char* ICO = "/work/current/icon.ico";
  headless::HeadlessPlatform hp;
  CountingBackend* tk = nullptr;
  std::unique_ptr<AutoClickerGUI> app;
  std::shared_ptr<ui::Window> dialog;
};

TEST_F(DialogIcon, IsSetAtOnceAndAgainAfter100And500Ms) {
  app->apply_dialog_icon(*dialog, "prefix: ");
  EXPECT_EQ(settings(), 1);
  tk->advance(milliseconds(99));
  EXPECT_EQ(settings(), 1);
  tk->advance(milliseconds(1));
  EXPECT_EQ(settings(), 2);
  tk->advance(milliseconds(400));
  EXPECT_EQ(settings(), 3);
  tk->advance(milliseconds(1000));
  EXPECT_EQ(settings(), 3);
  EXPECT_TRUE(hp.console.lines().empty());
}

TEST_F(DialogIcon, AWindowClosedBeforeItsTimersIsLeftAlone) {
  app->apply_dialog_icon(*dialog, "prefix: ");
  tk->advance(milliseconds(150));
  dialog->destroy();
  tk->advance(milliseconds(1000));
  EXPECT_EQ(settings(), 2);
  EXPECT_EQ(tk->pending_timers(), 0U);
  EXPECT_TRUE(tk->boxes().empty());
}

TEST_F(DialogIcon, DoesNothingWithoutARecordedPathOrWithoutTheFile) {
  app->root->recorded_icon_path.reset();
  app->apply_dialog_icon(*dialog, "prefix: ");
  app->root->recorded_icon_path = ICO;
  hp.files.files.clear();
  app->apply_dialog_icon(*dialog, "prefix: ");
  tk->advance(milliseconds(1000));
  EXPECT_EQ(settings(), 0);
  EXPECT_TRUE(hp.console.lines().empty());
}

TEST_F(DialogIcon, AFailedFirstSettingPrintsThePrefixAndTheWindowStaysOpen) {
  tk->fail_next = true;
  app->apply_dialog_icon(*dialog, "Could not load hotkey dialog icon: ");
  ASSERT_EQ(hp.console.lines().size(), 1U);
  EXPECT_EQ(hp.console.lines()[0], "Could not load hotkey dialog icon: cannot set the icon");
  EXPECT_TRUE(dialog->alive());
  tk->advance(milliseconds(1000));
  EXPECT_EQ(settings(), 0);
}

}  // namespace
