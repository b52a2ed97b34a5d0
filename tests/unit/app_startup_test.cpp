#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/entry.h"
#include "tests/unit/app_fixture.h"

namespace {

using StartUp = AppTest;

TEST_F(StartUp, EverySettingStartsAtItsInitialValue) {
  EXPECT_EQ(app->VERSION, "1.0.0");
  EXPECT_FALSE(app->clicking);
  EXPECT_EQ(app->click_thread.get(), nullptr);
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_FALSE(app->recording);
  EXPECT_FALSE(app->playing);
  EXPECT_TRUE(app->events.empty());
  EXPECT_TRUE(app->button_pressed.load().empty());
  EXPECT_EQ(app->last_event_time.get(), std::nullopt);
  EXPECT_EQ(app->playback_speed, 1.0);
  EXPECT_TRUE(app->record_mouse_click);
  EXPECT_TRUE(app->record_mouse_move);
  EXPECT_TRUE(app->record_mouse_wheel);
  EXPECT_TRUE(app->record_delay);
  EXPECT_EQ(app->completion_action.get(), "Idle");
  EXPECT_FALSE(app->minimize_when_playing);
  EXPECT_FALSE(app->minimize_when_recording);
  EXPECT_TRUE(app->show_balloon_tip);
  EXPECT_EQ(app->mouse, &hp.pointer);
  EXPECT_EQ(app->MIN_INTERVAL, 0.1);
  EXPECT_EQ(app->MAX_CLICKS_PER_MINUTE, 600);
}

TEST_F(StartUp, MainWindowIsAFixedWindowWithTheVersionInItsTitle) {
  EXPECT_EQ(app->root->title(), "Motrelle v1.0.0");
  EXPECT_EQ(app->root->size(), (ui::Size{600, 405}));
  EXPECT_FALSE(app->root->resizable_width());
  EXPECT_FALSE(app->root->resizable_height());
}

TEST_F(StartUp, SettingsAreBackAtTheirInitialValuesInANewProgram) {
  app->current_hotkey.set("F7");
  app->playback_speed = 2.5;
  app->repeat_mode->set("repeat");
  build();
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_EQ(app->playback_speed, 1.0);
  EXPECT_EQ(app->repeat_mode->get(), "stopped");
}

using MainWindow = AppTest;

TEST_F(MainWindow, EntriesStartEmptyShowingTheirPlaceholders) {
  const std::pair<ui::Entry*, const char*> entries[] = {
      {app->hours_entry.get(), "0"},  {app->mins_entry.get(), "0"},
      {app->secs_entry.get(), "0"},   {app->millisecs_entry.get(), "100"},
      {app->repeat_times.get(), "1"}, {app->x_pos.get(), "0"},
      {app->y_pos.get(), "0"}};
  for (auto [entry, placeholder] : entries) {
    EXPECT_EQ(entry->get(), "");
    EXPECT_EQ(entry->placeholder(), placeholder);
  }
}

TEST_F(MainWindow, ChoicesStartAtTheirFirstValues) {
  EXPECT_EQ(app->mouse_button->values(), (std::vector<std::string>{"Left", "Right", "Middle"}));
  EXPECT_EQ(app->mouse_button->get(), "Left");
  EXPECT_EQ(app->click_type->values(), (std::vector<std::string>{"Single", "Double"}));
  EXPECT_EQ(app->click_type->get(), "Single");
  EXPECT_EQ(app->repeat_mode->get(), "stopped");
  EXPECT_EQ(app->cursor_mode->get(), "current");
  auto until_stopped = hp.toolkit.find_as<ui::RadioButton>(*app->root, "Repeat until stopped");
  ASSERT_NE(until_stopped, nullptr);
  EXPECT_TRUE(until_stopped->selected());
  auto current = hp.toolkit.find_as<ui::RadioButton>(*app->root, "Current location");
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->selected());
}

TEST_F(MainWindow, StartIsEnabledStopIsNotAndBothShowTheHotkey) {
  EXPECT_EQ(app->start_button->text(), "Start (F6)");
  EXPECT_TRUE(app->start_button->enabled());
  EXPECT_EQ(app->stop_button->text(), "Stop (F6)");
  EXPECT_FALSE(app->stop_button->enabled());
  EXPECT_EQ(app->hotkey_button->text(), "Hotkey setting");
  EXPECT_EQ(app->record_playback_button->text(), "Record & Playback");
}

TEST_F(MainWindow, ShowsEveryHeadingAndLabel) {
  for (const char* text :
       {"Click Interval Settings", "hours", "mins", "secs", "milliseconds", "Clicking options",
        "Mouse button:", "Click type:", "Click Repeat Options", "Repeat", "times",
        "Choose Cursor Position", "Pick location", "X", "Y"}) {
    EXPECT_NE(hp.toolkit.find(*app->root, text), nullptr) << text;
  }
  EXPECT_EQ(app->url_label->text(), AutoClickerGUI::PROJECT_ADDRESS);
  EXPECT_EQ(app->url_label->text_color(), ui::color("blue"));
}

TEST_F(MainWindow, RadioButtonsShareTheirChoice) {
  ASSERT_TRUE(hp.toolkit.click(*hp.toolkit.find(*app->root, "Repeat")));
  EXPECT_EQ(app->repeat_mode->get(), "repeat");
  EXPECT_FALSE(hp.toolkit.find_as<ui::RadioButton>(*app->root, "Repeat until stopped")->selected());
  ASSERT_TRUE(hp.toolkit.click(*hp.toolkit.find(*app->root, "Pick location")));
  EXPECT_EQ(app->cursor_mode->get(), "pick");
}

// resource_path: the resources folder beside the exe when there is one, else the working folder.
TEST_F(AppTest, ResourcePathPrefersTheShippedFolder) {
  struct Case {
    std::optional<std::string> exe_dir;
    bool shipped_folder;
    std::string expected;
  };
  const Case cases[] = {
      {"/opt/motrelle", true, "/opt/motrelle/resources/icon.ico"},
      {"/opt/motrelle", false, "/work/current/icon.ico"},
      {std::nullopt, false, "/work/current/icon.ico"},
  };
  for (const Case& c : cases) {
    hp.files.exe_dir = c.exe_dir;
    hp.files.directories.clear();
    if (c.shipped_folder) hp.files.directories.insert("/opt/motrelle/resources");
    EXPECT_EQ(app->resource_path("icon.ico"), c.expected);
  }
}

// The icon set-up, for each state of the two files. Files live in the working folder here.
class IconSetUp : public AppTest {
 protected:
  void SetUp() override {}
  void put(const std::string& name, const std::string& content) {
    const std::string path = "/work/current/" + name;
    hp.files.files.insert(path);
    hp.toolkit.icon_files[path] = content;
  }
  std::vector<std::string> lines() const { return hp.console.lines(); }
};

TEST_F(IconSetUp, WithoutFilesNothingIsPrintedAndNoIconIsSet) {
  build();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(hp.toolkit.icon_of(*app->root), std::nullopt);
  EXPECT_EQ(hp.toolkit.default_photo(), std::nullopt);
  EXPECT_EQ(app->root->recorded_icon_path, "/work/current/icon.ico");
}

TEST_F(IconSetUp, SoundFilesGiveTheIconThePictureAndTheDefault) {
  put("icon.ico", "ico");
  put("icon.png", "png");
  build();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(hp.toolkit.icon_of(*app->root), "/work/current/icon.ico");
  EXPECT_EQ(hp.toolkit.photo_of(*app->root), "/work/current/icon.png");
  EXPECT_EQ(hp.toolkit.default_photo(), "/work/current/icon.png");
}

TEST_F(IconSetUp, ADamagedIcoPrintsOneLineAndSkipsThePicture) {
  put("icon.ico", "damaged");
  put("icon.png", "png");
  build();
  ASSERT_EQ(lines().size(), 1U);
  EXPECT_EQ(lines()[0].rfind("Icon loading error: ", 0), 0U) << lines()[0];
  EXPECT_EQ(hp.toolkit.icon_of(*app->root), std::nullopt);
  EXPECT_EQ(hp.toolkit.photo_of(*app->root), std::nullopt);
  EXPECT_EQ(app->root->recorded_icon_path, std::nullopt);
}

TEST_F(IconSetUp, ADamagedPngKeepsTheIcoButRecordsNoPath) {
  put("icon.ico", "ico");
  put("icon.png", "damaged");
  build();
  ASSERT_EQ(lines().size(), 1U);
  EXPECT_EQ(lines()[0].rfind("Icon loading error: ", 0), 0U) << lines()[0];
  EXPECT_EQ(hp.toolkit.icon_of(*app->root), "/work/current/icon.ico");
  EXPECT_EQ(app->root->recorded_icon_path, std::nullopt);
}

// The program's entry, on systems that aren't Windows and when start-up fails.
TEST(Entry, RefusesAnotherSystemWithOneBoxAndStatusOne) {
  headless::HeadlessPlatform hp;
  hp.system.name = "Linux";
  try {
    app::motrelle_main(hp.platform);
    FAIL() << "the process should have ended";
  } catch (const headless::ExitRequested& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  ASSERT_EQ(hp.toolkit.boxes().size(), 1U);
  EXPECT_EQ(hp.toolkit.boxes()[0].title, "Error");
  EXPECT_EQ(hp.toolkit.boxes()[0].text, "This application is designed for Windows only.");
  EXPECT_TRUE(hp.toolkit.windows().empty());
  EXPECT_FALSE(hp.clicker.fail_safe());
}

// A clicker whose switch throws something that is no std::exception.
struct ThrowingClicker : platform::SyntheticClicker {
  void set_fail_safe(bool) override { throw 42; }
  void click(std::string_view) override {}
  void double_click(std::string_view) override {}
  void click_at(platform::ScreenPoint, std::string_view, bool) override {}
};

TEST(Entry, AFailedStartUpShowsACriticalErrorAndEndsWithStatusOne) {
  struct Case {
    const char* why;
    std::function<void(headless::HeadlessPlatform&)> arrange;
    const char* text;
    bool fail_safe_on;  // switched on before the failure
  };
  const Case cases[] = {
      {"hotkey refused", [](auto& hp) { hp.keyboard.refuse("f6", "the key is taken"); },
       "Failed to start application: the key is taken", true},
      {"not a std::exception",
       [](auto& hp) { hp.platform.clicker = std::make_unique<ThrowingClicker>(); },
       "Failed to start application: unknown error", false},
  };
  for (const Case& c : cases) {
    headless::HeadlessPlatform hp;
    c.arrange(hp);
    EXPECT_EQ(app::motrelle_main(hp.platform), 1) << c.why;
    ASSERT_EQ(hp.toolkit.boxes().size(), 1U) << c.why;
    EXPECT_EQ(hp.toolkit.boxes()[0].title, "Critical Error");
    EXPECT_EQ(hp.toolkit.boxes()[0].text, c.text);
    EXPECT_TRUE(hp.toolkit.windows().empty()) << c.why;
    if (c.fail_safe_on) {
      EXPECT_TRUE(hp.clicker.fail_safe()) << c.why;
    }
  }
}

TEST(Entry, RunsUntilTheMainWindowIsClosed) {
  headless::HeadlessPlatform hp;
  // A timer set before start-up fires once the loop runs, and closes the window as a user would.
  hp.toolkit.schedule(std::chrono::milliseconds(0), [&] {
    ASSERT_EQ(hp.toolkit.windows().size(), 1U);
    hp.toolkit.windows()[0]->request_close();
  });
  EXPECT_EQ(app::motrelle_main(hp.platform), 0);
  EXPECT_TRUE(hp.toolkit.boxes().empty());
  EXPECT_TRUE(hp.keyboard.hotkeys().empty());
}

}  // namespace
