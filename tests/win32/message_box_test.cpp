#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/toolkit/win32_backend.h"
#include "tests/support/deadline.h"
#include "ui/toolkit/window.h"

// The program's message boxes, shown for real: each comes to the front as it opens, and then
// leaves the user free to go to another window.
namespace {

using Clock = std::chrono::steady_clock;

HWND wait_for_box(const wchar_t* title) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    if (HWND box = FindWindowW(L"#32770", title)) return box;
    Sleep(10);
  }
  return nullptr;
}

// Whether the box is in front, or comes there in the moments after it opened.
bool comes_to_front(HWND box) {
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < deadline) {
    if (GetForegroundWindow() == box) return true;
    Sleep(10);
  }
  return false;
}

// The user goes to a window of their own and closes the box a while later; true when the box
// took the foreground back from the user's window meanwhile.
bool pulled_back_then_closed(HWND box) {
  HWND own = CreateWindowExW(0, L"STATIC", L"The user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             700, 100, 300, 200, nullptr, nullptr, nullptr, nullptr);
  SetForegroundWindow(own);
  bool pulled_back = false;
  // Longer than any settling a box might allow itself.
  const auto watched_until = Clock::now() + std::chrono::milliseconds(1500);
  while (Clock::now() < watched_until) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    if (GetForegroundWindow() == box) pulled_back = true;
    Sleep(10);
  }
  DestroyWindow(own);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return pulled_back;
}

struct Seen {
  std::string box;
  bool opened_in_front = false;
  bool pulled_back = false;
};

TEST(MessageBoxes, ABoxComesToTheFrontOnceAndLeavesTheUserWhereTheyGo) {
  win32::Win32Backend tk;
  auto root = ui::Window::create_main(tk, "Owner");
  root->geometry(300, 200);
  tk.window_op(*root, ui::WindowOp::Show);
  // One box, and a box opened over another one (each box on its own).
  for (const bool nested : {false, true}) {
    std::vector<Seen> seen;
    std::thread user([&] {
      HWND outer = wait_for_box(L"Outer");
      if (!outer) return;
      Seen outer_seen{"the outer box", comes_to_front(outer), false};
      if (nested) {
        tk.post([&] { tk.message_box(ui::MessageKind::Warning, "Inner", "Over the other box."); });
        if (HWND inner = wait_for_box(L"Inner")) {
          Seen& inner_seen = seen.emplace_back(Seen{"the inner box", comes_to_front(inner), false});
          inner_seen.pulled_back = pulled_back_then_closed(inner);
        }
      }
      outer_seen.pulled_back = pulled_back_then_closed(outer);
      seen.push_back(outer_seen);
    });
    {
      const test_support::Deadline deadline("the boxes to open and be closed by the user's thread");
      tk.message_box(ui::MessageKind::Info, "Outer", "The automation sequence has finished.");
      user.join();
    }
    ASSERT_EQ(seen.size(), nested ? 2U : 1U) << "a box did not open";
    for (const Seen& box : seen) {
      EXPECT_TRUE(box.opened_in_front) << box.box << (nested ? ", nested" : "");
      EXPECT_FALSE(box.pulled_back) << box.box << (nested ? ", nested" : "");
    }
  }
}

}  // namespace
