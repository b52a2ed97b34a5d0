#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "platform/win32/keyboard/raw_key_queue.h"

namespace win32 {

// Measures the hook procedure, for the benchmark: called with the performance-counter ticks the
// procedure took, on the hook thread. Null in the program.
using ProcedureProbe = void (*)(std::int64_t ticks);
void set_procedure_probe(ProcedureProbe probe);

// The thread that owns the program's low-level keyboard hook and does nothing else: a message
// loop, commanded by posted messages. Its hook procedure copies the wanted events into the queue
// and passes every event on, so Windows never finds it slow and every key still reaches the
// application that has the focus.
class HookThread {
 public:
  explicit HookThread(RawKeyQueue& queue);
  ~HookThread();
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  // Installs or removes the WH_KEYBOARD_LL hook, on the hook thread; returns once done. While
  // hooked, each call also queues the modifier state. Throws std::runtime_error with the
  // system's text when the hook can't be installed.
  void set_hooked(bool hooked);

 private:
  void loop(std::atomic<DWORD>& started);
  static LRESULT CALLBACK procedure(int code, WPARAM wparam, LPARAM lparam);

  RawKeyQueue& queue_;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace win32
