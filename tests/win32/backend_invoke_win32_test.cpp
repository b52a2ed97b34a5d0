#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/win32/toolkit/win32_backend.h"
#include "tests/contract/backend_invoke_contract.h"

namespace {

struct Win32Driver {
  ui::Backend& backend() { return tk; }
  // A call from another thread waits as a message sent to this thread.
  void until_a_call_waits() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE) &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  win32::Win32Backend tk;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, BackendInvoke, Win32Driver);
}  // namespace contract
