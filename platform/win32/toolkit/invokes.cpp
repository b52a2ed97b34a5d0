#include <algorithm>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// Calls from other threads. A call waits in a queue and the interface thread runs it from its
// event loop (any loop that dispatches messages, a message box's too) or from
// wait_serving_invokes, never from inside another wait. A message sent to the thread would be
// run inside any wait of the thread for another's answer, which the system serves sent
// messages in: under Wine that includes the X driver's handling of a key or a click, which
// waits for the low-level hooks' verdict and takes no further X event until it returns. A box
// opened there would never hear its own appearance, the keyboard or the mouse: it could not be
// answered at all.
namespace win32 {

namespace {

// Runs every message sent from another thread that is waiting for this one.
void serve_sent_messages() {
  MSG msg;
  PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

class Counted {
 public:
  explicit Counted(std::atomic<int>& count) : count_(count) { ++count_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  ~Counted() { --count_; }

 private:
  std::atomic<int>& count_;
};

}  // namespace

struct Win32Backend::InvokeTask {
  const std::function<void()>* fn;
  std::exception_ptr error;
  bool answered = false;
  bool served = false;  // false when answered unserved: the interface serves no more
};

void Win32Backend::invoke(const std::function<void()>& fn) {
  if (!serving_.load()) throw ui::LoopEnded();
  if (on_ui_thread()) {
    fn();
    return;
  }
  InvokeTask task{&fn};
  {
    const std::lock_guard lock(invoke_mutex_);
    if (!serving_.load()) throw ui::LoopEnded();
    invokes_.push_back(&task);
  }
  call_interface(task);
  std::unique_lock lock(invoke_mutex_);
  invoke_answered_.wait(lock, [&task] { return task.answered; });
  if (!task.served) throw ui::LoopEnded();
  if (task.error) std::rethrow_exception(task.error);
}

// Wakes the interface thread for a queued task. A wait_serving_invokes under way counts before it
// looks at the queue, so it either finds the task there or is woken here.
void Win32Backend::call_interface(InvokeTask& task) {
  if (invoke_waits_.load() > 0) wake();
  HWND target = hidden_.load();
  if (target && PostMessageW(target, WM_APP_INVOKE, 0, 0)) return;
  const std::string error = last_error_text("Cannot reach the interface thread");
  const std::lock_guard lock(invoke_mutex_);
  const auto queued = std::find(invokes_.begin(), invokes_.end(), &task);
  if (queued == invokes_.end()) return;  // taken already (or answered): the answer comes
  invokes_.erase(queued);
  if (!serving_.load()) throw ui::LoopEnded();
  throw std::runtime_error(error);
}

// Interface thread. Each call runs outside the lock, so that it may itself wait or open a box,
// whose loop then serves the calls that come meanwhile.
void Win32Backend::serve_invokes() {
  for (;;) {
    InvokeTask* task = nullptr;
    {
      const std::lock_guard lock(invoke_mutex_);
      if (invokes_.empty()) return;
      task = invokes_.front();
      invokes_.pop_front();
    }
    const bool served = serving_.load();
    if (served) {
      try {
        (*task->fn)();
      } catch (...) {
        task->error = std::current_exception();
      }
    }
    answer(*task, served);
  }
}

// The caller may return the moment it sees the answer: the task is not touched after the lock.
void Win32Backend::answer(InvokeTask& task, bool served) {
  {
    const std::lock_guard lock(invoke_mutex_);
    task.served = served;
    task.answered = true;
  }
  invoke_answered_.notify_all();
}

// Once the interface serves no more: the callers waiting get their answer, not served.
void Win32Backend::end_waiting_invokes() {
  std::deque<InvokeTask*> waiting;
  {
    const std::lock_guard lock(invoke_mutex_);
    waiting.swap(invokes_);
  }
  for (InvokeTask* task : waiting) answer(*task, false);
}

std::size_t Win32Backend::queued_invokes() const {
  const std::lock_guard lock(invoke_mutex_);
  return invokes_.size();
}

void Win32Backend::wait_serving_invokes(const std::function<bool()>& done) {
  HANDLE wake_event = wake_event_.get();
  const Counted waiting(invoke_waits_);
  for (;;) {
    serve_sent_messages();
    serve_invokes();
    if (done()) return;
    // Sent messages and the calls only: user input waits in the queue until the loop runs again.
    const DWORD woke =
        MsgWaitForMultipleObjectsEx(1, &wake_event, INFINITE, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    if (woke == WAIT_FAILED) throw std::runtime_error(last_error_text("Cannot wait"));
  }
}

void Win32Backend::wake() { SetEvent(wake_event_.get()); }

}  // namespace win32
