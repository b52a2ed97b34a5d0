#pragma once

#include <mutex>

#ifndef _WIN32
#include <condition_variable>
#endif

// The lock and the condition variable of the hand-overs on the way from a hotkey's press to its
// first click and its buttons (the dispatcher waking a click worker, the worker telling the
// dispatcher its first click is out).
// Under Windows they are the system's own, an SRWLOCK and a CONDITION_VARIABLE, whose waits and
// wakes stay inside the process: MinGW's std::condition_variable waits on semaphores, and each
// of its wakes costs a call to the system (under Wine a round trip to the wine server, 0.1 to
// 0.2 ms more at p50 and milliseconds at p99: bench/win32/hand_over.cpp). Elsewhere they are
// the C++ library's, which the thread sanitizer follows.
namespace platform {

#ifdef _WIN32

class HandOverMutex {
 public:
  HandOverMutex() = default;
  HandOverMutex(const HandOverMutex&) = delete;
  HandOverMutex& operator=(const HandOverMutex&) = delete;

  void lock() noexcept;
  bool try_lock() noexcept;
  void unlock() noexcept;

 private:
  friend class HandOverCondition;
  void* lock_ = nullptr;  // an SRWLOCK, zero when free
};

class HandOverCondition {
 public:
  HandOverCondition() = default;
  HandOverCondition(const HandOverCondition&) = delete;
  HandOverCondition& operator=(const HandOverCondition&) = delete;

  void notify_one() noexcept;
  void notify_all() noexcept;
  // As std::condition_variable's: may return without a notify.
  void wait(std::unique_lock<HandOverMutex>& lock) noexcept;
  template <class Predicate>
  void wait(std::unique_lock<HandOverMutex>& lock, Predicate ready) {
    while (!ready()) wait(lock);
  }

 private:
  void* condition_ = nullptr;  // a CONDITION_VARIABLE, zero when made
};

#else

using HandOverMutex = std::mutex;
using HandOverCondition = std::condition_variable;

#endif

}  // namespace platform
