#include "platform/win32/clicker/pointer_reader.h"

namespace win32 {

namespace {

thread_local bool warmed_up = false;

}  // namespace

PointerReader::PointerReader() = default;

PointerReader::~PointerReader() {
  {
    const std::lock_guard lock(mutex_);
    quit_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool PointerReader::position(POINT& at) {
  if (warmed_up) return GetCursorPos(&at) != FALSE;
  return ask(at);
}

void PointerReader::warm_up() {
  if (warmed_up) return;
  POINT ignored;
  GetCursorPos(&ignored);
  // Right after a click the system knows where the pointer is, and GetCursorPos does not go to
  // the X server at all: the thread's first read of a still pointer, at its next run, would
  // open the connection then. Under Wine MapVirtualKey opens it whatever the pointer did (on
  // Windows it is a table lookup).
  MapVirtualKeyW(VK_SHIFT, MAPVK_VK_TO_VSC);
  warmed_up = true;
}

void PointerReader::start() {
  const std::lock_guard lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
}

bool PointerReader::ask(POINT& at) {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { serve(); });
  const std::uint64_t ticket = ++asked_;
  changed_.notify_all();
  changed_.wait(lock, [&] { return answered_ >= ticket; });
  at = answer_;
  SetLastError(answer_error_);
  return answer_ok_;
}

void PointerReader::serve() {
  warm_up();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quit_ || asked_ > answered_; });
    if (quit_) return;
    const std::uint64_t ticket = asked_;
    lock.unlock();
    POINT at{};
    const bool ok = GetCursorPos(&at) != FALSE;
    const DWORD error = ok ? 0 : GetLastError();
    lock.lock();
    answer_ = at;
    answer_ok_ = ok;
    answer_error_ = error;
    answered_ = ticket;
    changed_.notify_all();
  }
}

}  // namespace win32
