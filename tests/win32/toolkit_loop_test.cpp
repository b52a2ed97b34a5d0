#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/deadline.h"
#include "tests/win32/toolkit_support.h"

namespace {

using namespace std::chrono_literals;
using ToolkitLoop = toolkit_test::Win32Toolkit;

TEST_F(ToolkitLoop, HandlerErrorShowsAnErrorBoxAndTheLoopGoesOn) {
  make_main("Loop", 200, 100);
  auto button = ui::Button::create(*root, "Fail", [] { throw std::runtime_error("boom"); });
  button->pack();
  bool later = false;
  PostMessageW(hwnd(*button), BM_CLICK, 0, 0);
  tk.schedule(100ms, [&] {
    later = true;
    tk.quit_loop();
  });
  {
    const test_support::Deadline deadline(
        "the loop to go on after a handler's error and quit from a timer");
    tk.run_loop();
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].kind, ui::MessageKind::Error);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_NE(boxes[0].text.find("boom"), std::string::npos);
  EXPECT_TRUE(later);
  EXPECT_TRUE(IsWindowVisible(hwnd(*root)));
}

TEST_F(ToolkitLoop, TimersFireOnceUnlessCancelled) {
  make_main("Timers", 200, 100);
  int fired = 0;
  int cancelled = 0;
  tk.schedule(10ms, [&] { ++fired; });
  const auto id = tk.schedule(20ms, [&] { ++cancelled; });
  tk.cancel(id);
  tk.schedule(200ms, [&] { tk.quit_loop(); });
  {
    const test_support::Deadline deadline("the loop to quit from a timer");
    tk.run_loop();
  }
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(cancelled, 0);
}

TEST_F(ToolkitLoop, DestroyingTheMainWindowEndsTheLoop) {
  make_main("Main", 200, 100);
  auto child = ui::Window::create_child(*root, "Child");
  tk.schedule(50ms, [&] { root->destroy(); });
  {
    const test_support::Deadline deadline("the loop to end with the main window");
    tk.run_loop();
  }
  EXPECT_FALSE(root->alive());
  EXPECT_FALSE(child->alive());
}

TEST_F(ToolkitLoop, InvokeFromAnotherThreadRunsThereAndCarriesErrorsBack) {
  make_main("Invoke", 200, 100);
  auto label = ui::Label::create(*root, "before");
  label->pack();
  std::atomic<bool> ran_on_ui{false};
  std::string error;
  std::thread worker([&] {
    tk.invoke([&] {
      ran_on_ui = tk.on_ui_thread();
      label->set_text("after");
    });
    try {
      tk.invoke([] { throw std::runtime_error("from the interface"); });
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    tk.invoke([&] { tk.quit_loop(); });
  });
  {
    const test_support::Deadline deadline(
        "the loop to serve a worker's calls and quit when it asks");
    tk.run_loop();
    worker.join();
  }
  EXPECT_TRUE(ran_on_ui);
  EXPECT_EQ(text_of(*label), "after");
  EXPECT_EQ(error, "from the interface");
}

}  // namespace
