#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "macro/playback_repeat.h"
#include "option_windows_fixture.h"

// The Repeat Setting window: how many times a playback replays the recording, and whether the
// user's hand on the mouse stops it; copies written on "Ok", a count that is no whole number of
// 1 or more refused there.
namespace {

using macro::PlaybackRepeat;
using macro::RepeatMode;

const Strings REPEAT = {"Options", "Playback", "Repeat"};
constexpr const char* REFUSED =
    "Error: The number of times to repeat must be a whole number of 1 or more.";

class RepeatSettingTest : public OptionWindowsTest {
 protected:
  std::shared_ptr<ui::RadioButton> radio(const ui::Window& window, std::string_view text) const {
    return widget<ui::RadioButton>(window, text);
  }
  std::shared_ptr<ui::Entry> count(const ui::Window& window) const {
    return only<ui::Entry>(window);
  }
  // Chooses "Repeat" with `text` in its entry and presses "Ok" (or Return).
  void ok_with(ui::Window& window, const std::string& text, bool by_return = false) {
    radio(window, "Repeat")->select();
    ASSERT_TRUE(hp.toolkit.type(*count(window), text));
    if (by_return) {
      window.dialog_key(ui::DialogKey::Return);
    } else {
      press(window, "Ok");
    }
  }
  Strings boxes_since(std::size_t before) const {
    Strings texts;
    const auto all = hp.toolkit.boxes();
    for (std::size_t i = before; i < all.size(); ++i)
      texts.push_back(all[i].title + ": " + all[i].text);
    return texts;
  }
};

TEST_F(RepeatSettingTest, StartsAtPlayOnceTickedAndStoresItsCopiesOnOkOnly) {
  auto window = choose(REPEAT);
  ASSERT_TRUE(window);
  EXPECT_TRUE(radio(*window, "Play once")->selected());
  EXPECT_FALSE(radio(*window, "Repeat")->selected());
  EXPECT_FALSE(radio(*window, "Repeat until stopped")->selected());
  EXPECT_EQ(count(*window)->get(), "1");
  EXPECT_EQ(count(*window)->placeholder(), "1");
  EXPECT_TRUE(widget<ui::CheckBox>(*window, "Stop when the mouse is moved by hand")->checked());
  EXPECT_TRUE(widget(*window, "times"));

  radio(*window, "Repeat")->select();
  ASSERT_TRUE(hp.toolkit.type(*count(*window), "5"));
  tick(*window, "Stop when the mouse is moved by hand");
  press(*window, "Cancel");
  EXPECT_EQ(app->playback_repeat.load(), PlaybackRepeat{});
  EXPECT_TRUE(app->stop_when_moved_by_hand);

  window = choose(REPEAT);
  EXPECT_EQ(count(*window)->get(), "1") << "Cancel kept the typed count";
  tick(*window, "Stop when the mouse is moved by hand");
  ok_with(*window, "5");
  EXPECT_FALSE(window->alive());
  EXPECT_EQ(app->playback_repeat.load(), (PlaybackRepeat{RepeatMode::Times, 5}));
  EXPECT_FALSE(app->stop_when_moved_by_hand);

  window = choose(REPEAT);
  EXPECT_TRUE(radio(*window, "Repeat")->selected());
  EXPECT_EQ(count(*window)->get(), "5");
  EXPECT_FALSE(widget<ui::CheckBox>(*window, "Stop when the mouse is moved by hand")->checked());
  radio(*window, "Repeat until stopped")->select();
  press(*window, "Ok");
  EXPECT_EQ(app->playback_repeat.load(), (PlaybackRepeat{RepeatMode::UntilStopped, 5}));
}

// A count that is no whole number of 1 or more, with "Repeat" chosen: the message, the window
// left open with what was typed, nothing stored; a good count then goes through.
TEST_F(RepeatSettingTest, ACountThatIsNoWholeNumberFromOneUpIsRefused) {
  for (const std::string text : {"", "0", "-3", "1.5", "abc", "3 times", "   "}) {
    for (const bool by_return : {false, true}) {
      SCOPED_TRACE("'" + text + "'" + (by_return ? " Return" : " Ok"));
      const auto window = choose(REPEAT);
      ASSERT_TRUE(window);
      const std::size_t before = hp.toolkit.boxes().size();
      ok_with(*window, text, by_return);
      EXPECT_EQ(boxes_since(before), Strings{REFUSED});
      EXPECT_TRUE(window->alive());
      EXPECT_TRUE(window->has_grab());
      EXPECT_EQ(count(*window)->get(), text);
      EXPECT_EQ(app->playback_repeat.load(), PlaybackRepeat{});
      window->dialog_key(ui::DialogKey::Escape);
      EXPECT_FALSE(window->alive());
    }
  }
  struct Accepted {
    std::string text;
    int times;
  };
  for (const Accepted& c : {Accepted{" 7 ", 7}, Accepted{"+2", 2}, Accepted{"007", 7},
                            Accepted{"99999999999999999999", 2147483647}}) {
    SCOPED_TRACE(c.text);
    const auto window = choose(REPEAT);
    const std::size_t before = hp.toolkit.boxes().size();
    ok_with(*window, c.text);
    EXPECT_TRUE(boxes_since(before).empty());
    EXPECT_FALSE(window->alive());
    EXPECT_EQ(app->playback_repeat.load(), (PlaybackRepeat{RepeatMode::Times, c.times}));
  }
}

// The count matters only to "Repeat": with another choice a wrong one is left unsaved, silently.
TEST_F(RepeatSettingTest, ACountLeftWrongBesideAnotherChoiceIsNotAsked) {
  app->playback_repeat = PlaybackRepeat{RepeatMode::Times, 4};
  const auto window = choose(REPEAT);
  ASSERT_TRUE(hp.toolkit.type(*count(*window), "lots"));
  radio(*window, "Repeat until stopped")->select();
  const std::size_t before = hp.toolkit.boxes().size();
  press(*window, "Ok");
  EXPECT_TRUE(boxes_since(before).empty());
  EXPECT_FALSE(window->alive());
  EXPECT_EQ(app->playback_repeat.load(), (PlaybackRepeat{RepeatMode::UntilStopped, 4}));
}

}  // namespace
