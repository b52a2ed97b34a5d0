#include "tests/win32/receiver_log.h"

#include <utility>

#include "platform/win32/injected_tag.h"

namespace receiver_test {

ReceiverLog::ReceiverLog(RECT place, bool double_clicks)
    : window_(
          place,
          [this](const receiver::Event& e) {
            const std::lock_guard lock(mutex_);
            events_.push_back(e);
          },
          double_clicks) {}

void ReceiverLog::settle(DWORD quiet_ms) {
  std::size_t seen = count();
  DWORD last = GetTickCount();
  while (GetTickCount() - last < quiet_ms) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    if (const std::size_t now = count(); now != seen) {
      seen = now;
      last = GetTickCount();
    }
  }
}

std::vector<receiver::Event> ReceiverLog::take() {
  const std::lock_guard lock(mutex_);
  return std::exchange(events_, {});
}

std::size_t ReceiverLog::count() {
  const std::lock_guard lock(mutex_);
  return events_.size();
}

bool tagged(const receiver::Event& e) { return e.extra_info == win32::INJECTED_TAG; }

}  // namespace receiver_test
