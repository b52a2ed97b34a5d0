#pragma once
// The receiver window that the tools and the benchmarks use, with what it gets kept for a test
// to read: events come on the window's own thread, as another program's would, and are read on
// the test's.

#include <windows.h>

#include <mutex>
#include <vector>

#include "tests/e2e/tools/receiver/receiver_window.h"

namespace receiver_test {

class ReceiverLog {
 public:
  explicit ReceiverLog(RECT place, bool double_clicks = false);

  // Serves this thread's messages (a test's own low-level hook is called through them) until
  // the window has got nothing new for `quiet_ms`.
  void settle(DWORD quiet_ms = 200);
  // What the window got since the last take.
  std::vector<receiver::Event> take();

 private:
  std::size_t count();

  std::mutex mutex_;
  std::vector<receiver::Event> events_;
  receiver::ReceiverWindow window_;  // last: its thread has ended before the events go
};

// Whether the event came with the tag of the program's own input.
bool tagged(const receiver::Event& e);

}  // namespace receiver_test
