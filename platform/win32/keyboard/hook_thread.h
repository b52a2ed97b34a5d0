#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <thread>

#include "platform/win32/keyboard/raw_key_queue.h"
#include "platform/win32/pointer/raw_pointer_queue.h"

namespace win32 {

// Measures a hook procedure, for the benchmarks: called with the performance-counter ticks the
// procedure took, on the hook thread. Null in the program.
using ProcedureProbe = void (*)(std::int64_t ticks);
void set_procedure_probe(ProcedureProbe probe);          // the keyboard procedure
void set_pointer_procedure_probe(ProcedureProbe probe);  // the pointer procedure

// The thread that owns the program's low-level keyboard and pointer hooks and does nothing else:
// one message loop, commanded by posted messages. Its hook procedures copy the wanted events
// into a queue and pass every event on, so Windows never finds them slow and all input still
// reaches the application it is for.
class HookThread {
 public:
  HookThread();
  ~HookThread();
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  // The process's hook thread, shared by the keyboard hooks and the pointer listeners; it ends
  // when the last of them lets it go.
  static std::shared_ptr<HookThread> shared();

  // Installs the WH_KEYBOARD_LL hook feeding `queue`, or removes it for null, on the hook thread;
  // returns once done. While hooked, each call also queues the modifier state. Throws
  // std::runtime_error with the system's text when the hook can't be installed.
  void set_keyboard_queue(RawKeyQueue* queue);
  // Installs the WH_MOUSE_LL hook feeding `queue`, taking it from any other queue; and removes
  // it again, unless it has gone to another queue since. Both return once done; hooking throws
  // std::runtime_error with the system's text when the hook can't be installed.
  void hook_pointer(RawPointerQueue& queue);
  void unhook_pointer(RawPointerQueue& queue);

 private:
  struct Command;
  void loop(std::promise<DWORD>& started);
  static LRESULT CALLBACK procedure(int code, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK pointer_procedure(int code, WPARAM wparam, LPARAM lparam);

  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace win32
