#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "clicker/repeat_count.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/deadline.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace {

class SharedText : public ::testing::Test {
 protected:
  headless::HeadlessBackend tk;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(tk, "Main");
  std::shared_ptr<ui::Entry> entry = ui::Entry::create(*root, 70, "");

  // The count-down of a repeat field, as a worker makes it.
  static bool count_down(ui::Widget& field) {
    return field.rewrite_text(
        [](const std::string& text) { return clicker::remaining_count(text); });
  }
  // From another thread, which must not wait for this one.
  static void from_worker(const std::function<void()>& fn) {
    const test_support::Deadline deadline("a worker's call, which waits for nothing, to return");
    std::thread worker(fn);
    worker.join();
  }
};

// Every way a text changes reaches its copy; a reader on another thread always sees a whole
// text (the sanitizer builds catch a torn or racing read).
TEST_F(SharedText, CopiesFollowEveryChangeAndReadWholeFromAnyThread) {
  auto combo = ui::ComboBox::create(*root, 70, {"Left", "Right"});
  auto mode = std::make_shared<ui::StringVar>("stopped");
  auto repeat = ui::RadioButton::create(*root, "Repeat", mode, "repeat");
  const std::vector<std::string> seen_texts = {"", "12", "345", "Left", "Right", "Middle"};
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (!done) {
      const std::string seen = entry->shared_text().get();
      EXPECT_NE(std::find(seen_texts.begin(), seen_texts.end(), seen), seen_texts.end()) << seen;
      combo->shared_text().get();
      mode->shared().get();
    }
  });
  entry->set_text("12");
  EXPECT_EQ(entry->shared_text().get(), "12");
  ASSERT_TRUE(tk.type(*entry, "345"));
  EXPECT_EQ(entry->shared_text().get(), "345");
  combo->set("Right");
  EXPECT_EQ(combo->shared_text().get(), "Right");
  ASSERT_TRUE(tk.type(*combo, "Middle"));
  EXPECT_EQ(combo->shared_text().get(), "Middle");
  repeat->select();
  EXPECT_EQ(mode->shared().get(), "repeat");
  mode->set("stopped");
  EXPECT_EQ(mode->shared().get(), "stopped");
  done = true;
  reader.join();
}

// The worker's rewrite is in the copy when it returns and on the widget once the interface
// thread gets to it; the worker never waits for that.
TEST_F(SharedText, ARewriteIsInTheCopyAtOnceAndShownLaterWithoutWaiting) {
  entry->set_text("5");
  from_worker([&] { EXPECT_TRUE(count_down(*entry)); });
  EXPECT_EQ(entry->shared_text().get(), "4");
  EXPECT_EQ(entry->get(), "5") << "shown only when the interface thread serves it";
  tk.pump();
  EXPECT_EQ(entry->get(), "4");

  entry->set_text("1");  // used up: no rewrite, nothing posted
  from_worker([&] { EXPECT_FALSE(count_down(*entry)); });
  EXPECT_EQ(tk.queued_invokes(), 0U);
  EXPECT_EQ(entry->shared_text().get(), "1");
}

// Typing and the count-down never lose each other's text: the count goes down from what the
// user typed before it, and what the user types after it stays.
TEST_F(SharedText, TypingAndACountDownKeepEachOthersText) {
  entry->set_text("5");
  ASSERT_TRUE(tk.type(*entry, "7"));
  from_worker([&] { count_down(*entry); });
  tk.pump();
  EXPECT_EQ(entry->get(), "6");
  EXPECT_EQ(entry->shared_text().get(), "6");

  from_worker([&] { count_down(*entry); });  // "5" in the copy, not shown yet
  ASSERT_TRUE(tk.type(*entry, "9"));
  tk.pump();
  EXPECT_EQ(entry->get(), "9");
  EXPECT_EQ(entry->shared_text().get(), "9");

  // Two count-downs before the interface thread looks: it shows the latest.
  from_worker([&] { count_down(*entry) && count_down(*entry); });
  tk.pump();
  EXPECT_EQ(entry->get(), "7");
}

TEST_F(SharedText, ARewriteOfADestroyedWidgetOnlyChangesTheCopy) {
  entry->set_text("3");
  entry->destroy();
  from_worker([&] { EXPECT_TRUE(count_down(*entry)); });
  tk.pump();
  EXPECT_EQ(entry->shared_text().get(), "2");
  EXPECT_FALSE(entry->alive());
  EXPECT_TRUE(tk.boxes().empty());
}

TEST_F(SharedText, PostedFunctionsRunInOrderShowTheirErrorsAndStopAtShutDown) {
  std::vector<int> ran;
  from_worker([&] {
    tk.post([&] { ran.push_back(1); });
    tk.post([] { throw std::runtime_error("posted failure"); });
    tk.post([&] { ran.push_back(2); });
  });
  EXPECT_TRUE(ran.empty());
  tk.pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  ASSERT_EQ(tk.boxes().size(), 1U);
  EXPECT_EQ(tk.boxes()[0].text, "posted failure");

  tk.shut_down();
  from_worker([&] { tk.post([&] { ran.push_back(3); }); });
  tk.pump();
  EXPECT_EQ(ran.size(), 2U);
}

}  // namespace
