#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app_fixture.h"
#include "typing_fixture.h"

// The start/stop hotkey and the Hotkey Setting window, with key events from the in-memory
// keyboard delivered on its own dispatcher thread.
namespace {

using Strings = std::vector<std::string>;

class HotkeyTest : public Typing<AppTest> {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    hp.clock.set_auto_advance(false);  // a run clicks once, then waits until stopped
  }

  void open_window() {
    ASSERT_TRUE(hp.toolkit.click(*app->hotkey_button));
    dialog = find_dialog();
    ASSERT_TRUE(dialog);
    capture_button = hp.toolkit.find_as<ui::Button>(*dialog, "Start / Stop");
    ASSERT_TRUE(capture_button);
    hotkey_label = std::dynamic_pointer_cast<ui::Label>(capture_button->parent()->children()[1]);
    ASSERT_TRUE(hotkey_label);
  }
  std::shared_ptr<ui::Window> find_dialog() const {
    for (const auto& window : hp.toolkit.windows()) {
      if (window->title() == "Hotkey Setting") return window;
    }
    return nullptr;
  }
  void press_capture() { ASSERT_TRUE(hp.toolkit.click(*capture_button)); }
  void press_dialog_button(std::string_view text) {
    auto button = hp.toolkit.find(*dialog, text);
    ASSERT_TRUE(button);
    ASSERT_TRUE(hp.toolkit.click(*button));
  }
  void capture(std::string_view keys) {
    press_capture();
    tap(keys);
  }
  // The registered hotkeys but the Playback/Stop and Record/Stop keys, which are always there.
  Strings start_stop_hotkeys() const {
    Strings keys = hp.keyboard.hotkeys();
    std::erase_if(keys, [](const std::string& key) { return key == "ctrl+1" || key == "ctrl+3"; });
    return keys;
  }
  Strings run_button_texts() const { return {app->start_button->text(), app->stop_button->text()}; }
  bool running() const { return app->clicking && app->stop_button->enabled(); }
  bool idle() const { return !app->clicking && app->start_button->enabled(); }

  std::shared_ptr<ui::Window> dialog;
  std::shared_ptr<ui::Button> capture_button;
  std::shared_ptr<ui::Label> hotkey_label;
};

TEST_F(HotkeyTest, F6StartsAndStopsRunsAndHoldingItTogglesOnce) {
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f6"});
  tap("f6");
  EXPECT_TRUE(running());
  EXPECT_TRUE(hp.toolkit.pump_until([&] { return hp.clicker.click_count() == 1; }));
  tap("f6");
  EXPECT_TRUE(idle());

  for (int i = 0; i < 4; ++i) press("f6");  // held: the first press and its auto-repeat
  EXPECT_TRUE(running());
  release("f6");
  EXPECT_TRUE(running());
  tap("ctrl+f6");  // not the hotkey
  EXPECT_TRUE(running());
  tap("f6");
  EXPECT_TRUE(idle());
}

// What the focused program gets of keys typed while the program runs: nothing of a hotkey's
// press, auto-repeat or release, nor of the key a capture takes; everything else.
TEST_F(HotkeyTest, HotkeysAndTheCapturedKeyReachNoOtherProgram) {
  std::size_t seen = 0;
  const auto passed_since = [&] {
    const Strings all = hp.keyboard.passed_on();
    Strings since(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return since;
  };
  tap("f6");
  EXPECT_TRUE(running());
  for (int i = 0; i < 3; ++i) press("f6");
  release("f6");
  EXPECT_TRUE(idle());
  tap("ctrl+3");
  tap("ctrl+3");
  EXPECT_EQ(passed_since(), Strings{}) << "a hotkey reached the focused program";
  tap("ctrl+f6");
  tap("a");
  tap("ctrl+2");
  EXPECT_EQ(passed_since(),
            (Strings{"down ctrl+f6", "up ctrl+f6", "down a", "up a", "down ctrl+2", "up ctrl+2"}));

  open_window();
  capture("f5");
  EXPECT_EQ(app->current_hotkey.get(), "F5");
  EXPECT_EQ(passed_since(), Strings{}) << "the captured key reached the focused program";
  tap("f5");
  EXPECT_TRUE(running());
  tap("f5");
  EXPECT_TRUE(idle());
  tap("f6");
  EXPECT_EQ(passed_since(), (Strings{"down f6", "up f6"}));
}

TEST_F(HotkeyTest, WindowLooksAndSitsAsItShould) {
  app->root->move(100, 50);
  open_window();
  EXPECT_EQ(dialog->owner(), app->root.get());
  EXPECT_EQ(dialog->size(), (ui::Size{250, 200}));
  EXPECT_FALSE(dialog->resizable_width());
  EXPECT_FALSE(dialog->resizable_height());
  EXPECT_EQ(dialog->transient_for(), app->root.get());
  EXPECT_TRUE(dialog->has_grab());
  EXPECT_EQ(hp.toolkit.focused_window(), dialog->id());
  // Centred on the main window: 100 + 600/2 - 125, 50 + 405/2 - 100.
  EXPECT_EQ(dialog->x(), 275);
  EXPECT_EQ(dialog->y(), 152);
  EXPECT_EQ(capture_button->rect().w, 120);
  EXPECT_EQ(capture_button->rect().h, 32);
  EXPECT_EQ(hotkey_label->text(), "F6");
  EXPECT_EQ(hotkey_label->font(), (ui::Font{"Arial", 16, false}));
  EXPECT_TRUE(hp.toolkit.find(*dialog, "Ok"));
  EXPECT_TRUE(hp.toolkit.find(*dialog, "Cancel"));

  // The main window ignores the mouse meanwhile; the hotkey still works.
  EXPECT_FALSE(hp.toolkit.click(*app->start_button));
  EXPECT_FALSE(hp.toolkit.click(*app->record_playback_button));
  tap("f6");
  EXPECT_TRUE(running());
  tap("f6");
  EXPECT_TRUE(idle());

  press_dialog_button("Ok");
  EXPECT_FALSE(find_dialog());
  EXPECT_TRUE(hp.toolkit.click(*app->start_button));
  EXPECT_TRUE(running());
}

TEST_F(HotkeyTest, CapturedKeyBecomesTheHotkeyAtOnce) {
  open_window();
  press_capture();
  EXPECT_EQ(capture_button->text(), "Press any key...");
  EXPECT_EQ(hp.toolkit.focused_window(), dialog->id());
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f6"}) << "replaced before a key was captured";

  tap("f7");
  EXPECT_EQ(capture_button->text(), "Start / Stop");
  EXPECT_EQ(hotkey_label->text(), "F7");
  EXPECT_EQ(app->current_hotkey.get(), "F7");
  EXPECT_EQ(run_button_texts(), (Strings{"Start (F7)", "Stop (F7)"}));
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f7"});
  EXPECT_FALSE(hp.keyboard.has_key_hooks()) << "the capture hook outlived its capture";

  tap("f6");
  EXPECT_TRUE(idle());
  tap("f7");
  EXPECT_TRUE(running());
  tap("f7");
  EXPECT_TRUE(idle());
}

// The key a waiting capture takes acts on nothing else, the hotkey it replaces included.
TEST_F(HotkeyTest, TheCapturedKeyIsTheCapturesAlone) {
  open_window();
  capture("f6");
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_TRUE(idle()) << "the hotkey ran as well";
  tap("f6");
  EXPECT_TRUE(running()) << "the hotkey does not work after its capture";
  tap("f6");
  EXPECT_TRUE(idle());
}

TEST_F(HotkeyTest, ReturnAndEscapeCloseTheWindow) {
  for (const auto key : {ui::DialogKey::Return, ui::DialogKey::Escape}) {
    open_window();
    dialog->dialog_key(key);
    EXPECT_FALSE(find_dialog());
    EXPECT_TRUE(hp.toolkit.click(*app->start_button)) << "the main window is still inert";
    ASSERT_TRUE(hp.toolkit.click(*app->stop_button));
  }
}

// Return or Escape pressed for a capture is the new hotkey and never reaches the window, which
// may not even be the active one: the next Return or Escape the window gets closes it, whichever
// key the capture took.
TEST_F(HotkeyTest, AKeyTheCaptureTookLeavesTheNextDialogKeyToTheWindow) {
  const std::pair<const char*, const char*> captured[] = {{"esc", "ESC"}, {"enter", "ENTER"}};
  for (const auto& [keys, text] : captured) {
    for (const auto next : {ui::DialogKey::Return, ui::DialogKey::Escape}) {
      SCOPED_TRACE(keys);
      open_window();
      capture(keys);
      EXPECT_TRUE(find_dialog()) << "the captured key closed the window";
      EXPECT_EQ(app->current_hotkey.get(), text);
      dialog->dialog_key(next);
      EXPECT_FALSE(find_dialog()) << "the key after the captured one was swallowed";
    }
  }
}

// While a capture waits, a dialog key that reaches the window all the same (the auto-repeat of
// Enter held since it pressed the capture button) neither closes the window nor ends the capture.
TEST_F(HotkeyTest, ADialogKeyWhileACaptureWaitsIsLeftAlone) {
  open_window();
  press_capture();
  dialog->dialog_key(ui::DialogKey::Return);
  EXPECT_TRUE(find_dialog());
  EXPECT_EQ(capture_button->text(), "Press any key...");
  tap("f7");
  EXPECT_EQ(app->current_hotkey.get(), "F7");
  dialog->dialog_key(ui::DialogKey::Return);
  EXPECT_FALSE(find_dialog());
}

TEST_F(HotkeyTest, KeyNamesAndModifiersMakeTheHotkeyText) {
  open_window();
  capture("a");
  EXPECT_EQ(hotkey_label->text(), "A");
  EXPECT_EQ(start_stop_hotkeys(), Strings{"a"});

  capture("ctrl+shift+a");
  EXPECT_EQ(hotkey_label->text(), "CTRL+SHIFT+A");
  EXPECT_EQ(run_button_texts(), (Strings{"Start (CTRL+SHIFT+A)", "Stop (CTRL+SHIFT+A)"}));
  EXPECT_EQ(start_stop_hotkeys(), Strings{"ctrl+shift+a"});
  for (const char* keys : {"a", "ctrl+a", "shift+a", "ctrl+shift+alt+a"}) {
    tap(keys);
    EXPECT_TRUE(idle()) << keys;
  }
  tap("ctrl+shift+a");
  EXPECT_TRUE(running());
  tap("ctrl+shift+a");
  EXPECT_TRUE(idle());
}

// As a keyboard reports a chord: each modifier's own key-down first, then the key with them.
TEST_F(HotkeyTest, AChordTypedKeyByKeyIsCapturedWhole) {
  open_window();
  press_capture();
  press("ctrl");
  press("ctrl+shift");
  EXPECT_EQ(capture_button->text(), "Press any key...") << "a modifier alone ended the capture";
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f6"});
  press("ctrl+shift+a");
  for (const char* keys : {"ctrl+shift+a", "ctrl+shift", "ctrl"}) release(keys);
  EXPECT_EQ(hotkey_label->text(), "CTRL+SHIFT+A");
  EXPECT_EQ(start_stop_hotkeys(), Strings{"ctrl+shift+a"});
  EXPECT_FALSE(hp.keyboard.has_key_hooks());

  // A modifier pressed and let go alone leaves the capture waiting for a real key.
  press_capture();
  tap("alt");
  EXPECT_EQ(capture_button->text(), "Press any key...");
  tap("f8");
  EXPECT_EQ(app->current_hotkey.get(), "F8");
}

// Whatever the hooks believe, a press the keyboard reports as new acts: here the release of the
// press that started the run happened where no hook could see it.
TEST_F(HotkeyTest, TheHotkeyActsOnAPressAfterAReleaseNoHookSaw) {
  press("f6");
  EXPECT_TRUE(running());
  hp.keyboard.release_unseen("f6");
  tap("f6");
  EXPECT_TRUE(idle()) << "the stop was taken for an auto-repeat";
  tap("f6");
  EXPECT_TRUE(running());
  tap("f6");
  EXPECT_TRUE(idle());
}

// The capture is the keyboard hooks' own: a key whose release they missed is captured when
// pressed again, and replacing the hotkeys (the registration of a capture just before, coming
// late) leaves a capture waiting.
TEST_F(HotkeyTest, AWaitingCaptureTakesItsKeyWhateverHappenedBefore) {
  press("a");
  hp.keyboard.release_unseen("a");
  open_window();
  capture("a");
  EXPECT_EQ(app->current_hotkey.get(), "A");

  press_capture();
  app->update_keyboard_listener();
  tap("f8");
  EXPECT_EQ(app->current_hotkey.get(), "F8");
  EXPECT_EQ(capture_button->text(), "Start / Stop");
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f8"});
  EXPECT_FALSE(hp.keyboard.has_key_hooks()) << "the capture hook outlived its capture";
  dialog->dialog_key(ui::DialogKey::Escape);
  EXPECT_FALSE(find_dialog()) << "the window still believed a capture waited";
}

TEST_F(HotkeyTest, CaptureButtonPressedTwiceSetsTheHotkeyOnce) {
  open_window();
  press_capture();
  press_capture();
  tap("f7");
  tap("f8");  // no capture is waiting any more
  EXPECT_EQ(app->current_hotkey.get(), "F7");
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f7"});
  EXPECT_FALSE(hp.keyboard.has_key_hooks());
}

TEST_F(HotkeyTest, OnlyAKeyPressIsCaptured) {
  open_window();
  press("space");
  press_capture();   // as if pressed with the space bar
  release("space");  // the release is no key pressed for the capture
  EXPECT_EQ(capture_button->text(), "Press any key...");
  tap("f9");
  EXPECT_EQ(app->current_hotkey.get(), "F9");
}

TEST_F(HotkeyTest, CancelAndOkKeepTheCapturedHotkey) {
  open_window();
  capture("f7");
  press_dialog_button("Cancel");
  EXPECT_FALSE(find_dialog());
  EXPECT_EQ(app->current_hotkey.get(), "F7");
  EXPECT_EQ(run_button_texts(), (Strings{"Start (F7)", "Stop (F7)"}));

  open_window();
  EXPECT_EQ(hotkey_label->text(), "F7");
  capture("f8");
  dialog->request_close();  // the close box
  EXPECT_FALSE(find_dialog());
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f8"});
}

TEST_F(HotkeyTest, ClosingTheWindowEndsAWaitingCapture) {
  open_window();
  press_capture();
  press_dialog_button("Cancel");
  EXPECT_FALSE(find_dialog());
  EXPECT_FALSE(hp.keyboard.has_key_hooks()) << "the capture still sees every key";
  tap("f9");
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_EQ(run_button_texts(), (Strings{"Start (F6)", "Stop (F6)"}));
  tap("f6");
  EXPECT_TRUE(running());
}

TEST_F(HotkeyTest, ClosingWhileTheCaptureWaitsForTheInterfaceIsSafe) {
  open_window();
  press_capture();
  // The key reaches the capture, which asks the interface thread for the window; the window is
  // closed before that request is served.
  hp.keyboard.tap("f9");
  for (int i = 0; i < 2000 && hp.toolkit.queued_invokes() == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(hp.toolkit.queued_invokes(), 0u);
  dialog->request_close();
  hp.keyboard.settle(hp.toolkit);
  EXPECT_FALSE(find_dialog());
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_FALSE(hp.keyboard.has_key_hooks());
  EXPECT_TRUE(hp.toolkit.boxes().empty());
}

TEST_F(HotkeyTest, RefusedKeyLeavesThePreviousHotkeyInForce) {
  hp.keyboard.refuse("f13", "the key is taken by another program");
  open_window();
  capture("f13");
  ASSERT_EQ(hp.toolkit.boxes().size(), 1u);
  EXPECT_EQ(hp.toolkit.boxes()[0].title, "Error");
  EXPECT_EQ(hp.toolkit.boxes()[0].text,
            "Could not register the hotkey F13: the key is taken by another program");
  EXPECT_EQ(app->current_hotkey.get(), "F6");
  EXPECT_EQ(hotkey_label->text(), "F6");
  EXPECT_EQ(capture_button->text(), "Start / Stop");
  EXPECT_EQ(start_stop_hotkeys(), Strings{"f6"});
  EXPECT_EQ(run_button_texts(), (Strings{"Start (F6)", "Stop (F6)"}));
  tap("f6");
  EXPECT_TRUE(running());
}

TEST_F(HotkeyTest, ButtonsSaySoWhenNoHotkeyIsLeft) {
  open_window();
  capture("f7");
  // Both the captured key and the one before are refused now.
  hp.keyboard.refuse("f7", "gone");
  hp.keyboard.refuse("f8", "taken");
  capture("f8");
  EXPECT_TRUE(start_stop_hotkeys().empty());
  EXPECT_EQ(run_button_texts(), (Strings{"Start (no hotkey)", "Stop (no hotkey)"}));
}

TEST(HotkeyStartUp, RefusedHotkeyFailsStartUp) {
  headless::HeadlessPlatform hp;
  hp.keyboard.refuse("f6", "the key is taken");
  EXPECT_THROW(AutoClickerGUI app(hp.platform), std::runtime_error);
  EXPECT_TRUE(hp.toolkit.windows().empty());
}

}  // namespace
