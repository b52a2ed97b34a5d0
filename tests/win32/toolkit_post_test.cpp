#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32/toolkit_support.h"

namespace {

using ToolkitPost = toolkit_test::Win32Toolkit;

// A worker's rewrite returns before the interface thread has seen it; the control shows it once
// the loop gets to the posted update, and typing in between keeps the typed text.
TEST_F(ToolkitPost, ARewriteFromAWorkerReachesTheControlThroughTheLoop) {
  make_main("Post", 200, 100);
  auto entry = ui::Entry::create(*root, 70, "");
  entry->pack();
  entry->set_text("5");
  const auto count_down = [&] {
    std::thread worker([&] {
      entry->rewrite_text([](const std::string& text) -> std::optional<std::string> {
        return std::to_string(std::stoi(text) - 1);
      });
    });
    worker.join();
  };
  count_down();
  EXPECT_EQ(text_of(*entry), "5");
  pump();
  EXPECT_EQ(text_of(*entry), "4");
  EXPECT_EQ(entry->get(), "4");

  count_down();
  SetWindowTextW(hwnd(*entry), L"9");  // the user's edit, before the update is served
  pump();
  EXPECT_EQ(text_of(*entry), "9");
  EXPECT_EQ(entry->shared_text().get(), "9");
}

TEST_F(ToolkitPost, PostedFunctionsRunInOrderOnTheInterfaceThreadUntilShutDown) {
  make_main("Post", 200, 100);
  std::vector<int> ran;
  const DWORD ui_thread = GetCurrentThreadId();
  bool all_on_ui = true;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) {
      tk.post([&, i] {
        ran.push_back(i);
        all_on_ui = all_on_ui && GetCurrentThreadId() == ui_thread;
      });
    }
  });
  worker.join();
  pump();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(all_on_ui);

  tk.shut_down();
  tk.post([&] { ran.push_back(3); });
  pump();
  EXPECT_EQ(ran.size(), 3U);
}

// A wake-up that did not go into the queue (a full queue) is sent again by the next post(), whose
// message runs the function left behind too, in order.
TEST_F(ToolkitPost, APostAfterAFailedWakeUpWakesTheLoopForBoth) {
  make_main("Post", 200, 100);
  int attempts = 0;
  tk.set_wake_post([&](HWND target, UINT msg) {
    return ++attempts > 1 && PostMessageW(target, msg, 0, 0) != FALSE;
  });
  std::vector<int> ran;
  tk.post([&] { ran.push_back(1); });
  pump();
  EXPECT_TRUE(ran.empty());
  tk.post([&] { ran.push_back(2); });
  pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  tk.post([&] { ran.push_back(3); });
  pump();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(attempts, 3);
}

}  // namespace
