#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "platform/pointer_listener.h"
#include "platform/win32/hooks/hook_thread.h"
#include "platform/win32/hooks/raw_pointer_queue.h"

namespace win32 {

// One recording's global pointer listener: the low-level pointer hook on the shared hook thread
// feeds a queue of its own, and a dispatcher thread of its own hands each event to the callbacks.
// Holding the hook thread, it can't outlive it.
class Win32PointerListener : public platform::PointerListener {
 public:
  // Listening from the moment it returns; throws std::runtime_error when the hook is refused.
  Win32PointerListener(std::shared_ptr<HookThread> hook_thread,
                       platform::PointerCallbacks callbacks);
  ~Win32PointerListener() override;
  Win32PointerListener(const Win32PointerListener&) = delete;
  Win32PointerListener& operator=(const Win32PointerListener&) = delete;

  void stop() override;

 private:
  void dispatch_loop();
  void deliver(const RawPointer& event) const;

  std::shared_ptr<HookThread> hook_thread_;
  const platform::PointerCallbacks callbacks_;
  RawPointerQueue queue_;
  std::atomic<bool> stopped_{false};
  std::thread dispatcher_;
};

}  // namespace win32
