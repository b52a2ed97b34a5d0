#pragma once

#include <windows.h>

#include <atomic>
#include <bitset>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/handles.h"
#include "platform/win32/hooks/raw_key_queue.h"
#include "platform/win32/hooks/raw_pointer_queue.h"
#include "platform/win32/hooks/system_hotkeys.h"

namespace win32 {

// Measures a hook procedure, for the benchmarks: called with the performance-counter ticks the
// procedure took, on the hook thread. Null in the program.
using ProcedureProbe = void (*)(std::int64_t ticks);
void set_procedure_probe(ProcedureProbe probe);          // the keyboard procedure
void set_pointer_procedure_probe(ProcedureProbe probe);  // the pointer procedure
// How many neutral keys the system refused to take (send_neutral_key).
std::uint64_t neutral_key_failures();

// The thread that owns the program's low-level keyboard and pointer hooks and its system hotkeys,
// and does nothing else: one message loop, which the hook procedures run in and WM_HOTKEY comes
// to. Its hook procedures copy the wanted events into a queue and return at once, so Windows
// never finds them slow; they pass every event on but the keys the program takes for itself
// (platform::KeyGate, decided from the hook thread's own copy of what to take). Commands and its
// end come through an event beside the message queue, never through it: a full or lost message
// queue can't hold up a removal or the end, and nothing that takes a hook away can fail.
class HookThread {
 public:
  // Throws std::runtime_error or std::system_error when the thread can't be made.
  HookThread();
  ~HookThread();
  HookThread(const HookThread&) = delete;
  HookThread& operator=(const HookThread&) = delete;

  // The process's hook thread, shared by the keyboard hooks and the pointer listeners; it ends
  // when the last of them lets it go.
  static std::shared_ptr<HookThread> shared();

  // Each returns once the hook thread has carried it out.
  // Installs the WH_KEYBOARD_LL hook feeding `queue`; while hooked, each call also queues the
  // modifier state. Throws std::runtime_error with the system's text when the hook is refused.
  void hook_keyboard(RawKeyQueue& queue);
  void unhook_keyboard() noexcept;
  // Replaces the keys the keyboard hook takes for the program: the hotkeys' chords, registered
  // with the system too where it accepts them (what it took comes back), and the keys that a
  // capture may take. Call while the keyboard is hooked.
  SystemRegistrations set_keys(const std::vector<platform::GateChord>& chords,
                               const std::bitset<256>& capturable) noexcept;
  // While armed, the keyboard hook takes the next press of a capturable key, then disarms.
  void arm_capture(bool armed) noexcept;
  // The thread's id, where WM_HOTKEY goes (for the tests).
  DWORD thread_id() const noexcept { return thread_id_.load(); }
  // Has the WH_MOUSE_LL hook feed `queue` too, beside the queues it feeds already (up to four),
  // installing it with the first (throws as hook_keyboard does); and stops feeding `queue`,
  // removing the hook with the last.
  void hook_pointer(RawPointerQueue& queue);
  void unhook_pointer(RawPointerQueue& queue) noexcept;

 private:
  struct Command;
  struct Hooks;
  DWORD carry_out(Command& command) noexcept;
  void loop() noexcept;
  bool take_commands(Hooks& hooks) noexcept;  // false once the thread is to end
  static void run(Hooks& hooks, Command& command) noexcept;
  static LRESULT CALLBACK procedure(int code, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK pointer_procedure(int code, WPARAM wparam, LPARAM lparam);

  UniqueHandle wake_;  // set when commands wait or the thread is to end
  std::mutex mutex_;
  std::condition_variable done_;
  Command* pending_ = nullptr;  // a list through Command::next: no allocation on the way
  bool ending_ = false;
  std::atomic<DWORD> thread_id_{0};
  std::thread thread_;
};

}  // namespace win32
