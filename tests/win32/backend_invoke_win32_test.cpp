#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/win32/toolkit/win32_backend.h"
#include "tests/contract/backend_invoke_contract.h"
#include "tests/support/deadline.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns once ready() is true or 5 seconds have passed.
void until(const std::function<bool()>& ready) {
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (!ready() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

struct Win32Driver {
  ui::Backend& backend() { return tk; }
  void until_calls_wait(std::size_t count) {
    until([this, count] { return tk.queued_invokes() >= count; });
  }
  win32::Win32Backend tk;
};

// A window on a thread of its own whose answer to a message takes as long as `answer` runs.
class SlowPeer {
 public:
  explicit SlowPeer(std::function<void()> answer) : answer_(std::move(answer)) {
    thread_ = std::thread([this] { loop(); });
    until([this] { return window_.load() != nullptr; });
  }
  SlowPeer(const SlowPeer&) = delete;
  SlowPeer& operator=(const SlowPeer&) = delete;
  ~SlowPeer() {
    PostMessageW(window_.load(), WM_CLOSE, 0, 0);
    thread_.join();
  }
  HWND window() const { return window_.load(); }

 private:
  static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = reinterpret_cast<SlowPeer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (msg == WM_APP && self) self->answer_();
    if (msg == WM_CLOSE) {
      DestroyWindow(hwnd);
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }

  void loop() {
    WNDCLASSW type{};
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = L"MotrelleTestSlowPeer";
    RegisterClassW(&type);
    HWND hwnd = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                type.hInstance, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = hwnd;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    UnregisterClassW(type.lpszClassName, type.hInstance);
  }

  std::function<void()> answer_;
  std::atomic<HWND> window_{nullptr};
  std::thread thread_;
};

// While the interface thread waits for another thread's answer, the system has it run the
// messages sent to it. Under Wine that wait can be the X driver's handling of a key, which takes
// no further X event until it returns: a box opened from a call served there could never be
// answered. A call waits for the interface thread's own loop instead.
TEST(Win32Invoke, ACallWaitsOutTheInterfaceThreadsWaitForAnotherThread) {
  win32::Win32Backend tk;
  auto root = ui::Window::create_main(tk, "Invoke");
  std::atomic<bool> waiting_for_peer{false};
  std::atomic<bool> ran{false};
  std::atomic<bool> ran_inside_the_wait{false};
  std::thread worker;
  SlowPeer peer([&] {
    worker = std::thread([&] {
      tk.invoke([&] {
        ran_inside_the_wait = waiting_for_peer.load();
        ran = true;
      });
    });
    until([&] { return ran.load() || tk.queued_invokes() > 0; });
  });
  waiting_for_peer = true;
  SendMessageW(peer.window(), WM_APP, 0, 0);
  waiting_for_peer = false;
  {
    const test_support::Deadline deadline(
        "the call to be served once the interface thread waits for it");
    tk.wait_serving_invokes([&] { return ran.load(); });
    if (worker.joinable()) worker.join();
  }
  EXPECT_FALSE(ran_inside_the_wait);
}

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BackendInvoke, Win32Driver);
}  // namespace contract
