#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "platform/headless/headless_backend.h"
#include "tests/support/deadline.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace {

using std::chrono::milliseconds;

class ToolkitThreads : public ::testing::Test {
 protected:
  headless::HeadlessBackend tk;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(tk, "Main");
};

TEST_F(ToolkitThreads, DestroyingTheMainWindowEndsTheLoop) {
  {
    const test_support::Deadline deadline(
        "the loop to end with the main window another thread closes");
    std::thread closer([&] { tk.invoke([&] { root->request_close(); }); });
    tk.run_loop();
    closer.join();
  }
  EXPECT_FALSE(root->alive());
  EXPECT_FALSE(tk.loop_running());
}

TEST_F(ToolkitThreads, TimersFireInOrderOnTheVirtualClock) {
  std::vector<int> fired;
  root->after(milliseconds(500), [&] { fired.push_back(500); });
  root->after(milliseconds(100), [&] { fired.push_back(100); });
  root->after(milliseconds(100), [&] { fired.push_back(101); });
  tk.advance(milliseconds(99));
  EXPECT_TRUE(fired.empty());
  tk.advance(milliseconds(1));
  EXPECT_EQ(fired, (std::vector<int>{100, 101}));
  tk.advance(milliseconds(1000));
  EXPECT_EQ(fired, (std::vector<int>{100, 101, 500}));
  EXPECT_EQ(tk.pending_timers(), 0U);
}

TEST_F(ToolkitThreads, AWindowsTimersDieWithIt) {
  auto dialog = ui::Window::create_child(*root, "Dialog");
  int fired = 0;
  dialog->after(milliseconds(100), [&] { ++fired; });
  dialog->after(milliseconds(500), [&] { ++fired; });
  root->after(milliseconds(500), [&] { fired += 10; });
  tk.advance(milliseconds(100));
  dialog->destroy();
  EXPECT_EQ(tk.pending_timers(), 1U);  // the dialog's pending one was cancelled
  tk.advance(milliseconds(1000));
  EXPECT_EQ(fired, 11);
}

TEST_F(ToolkitThreads, ATimerHandlerExceptionShowsAnErrorBox) {
  root->after(milliseconds(1), [] { throw std::runtime_error("late failure"); });
  tk.advance(milliseconds(1));
  ASSERT_EQ(tk.boxes().size(), 1U);
  EXPECT_EQ(tk.boxes()[0].text, "late failure");
}

}  // namespace
