#include "platform/win32/hooks/hook_thread.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/hooks/keyboard_hook_state.h"
#include "platform/win32/hooks/neutral_key.h"
#include "platform/win32/hooks/pointer_hook_event.h"

namespace win32 {

namespace {

struct Unhook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook>;

std::atomic<ProcedureProbe> probe{nullptr};
std::atomic<std::uint64_t> cover_failures{0};
std::atomic<ProcedureProbe> pointer_probe{nullptr};
// The state of the keyboard hook and the queue of the pointer hook installed on this thread; a
// procedure runs on the thread that installed its hook, and only inside that thread's message
// calls.
thread_local KeyboardHookState* thread_keyboard = nullptr;
// The pointer hook's queues, one per listener (a recording's, a playback's watch on the hand):
// each gets every event. Fixed, so the procedure never allocates; empty slots are null.
constexpr std::size_t POINTER_QUEUES = 4;
thread_local std::array<RawPointerQueue*, POINTER_QUEUES> thread_pointer_queues{};

std::string system_text(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}

// Runs `copy` timed by the probe, when one is set.
template <class Copy>
void measured(const std::atomic<ProcedureProbe>& which, Copy copy) {
  const ProcedureProbe measure = which.load(std::memory_order_relaxed);
  LARGE_INTEGER start{};
  if (measure) QueryPerformanceCounter(&start);
  copy();
  if (measure) {
    LARGE_INTEGER end{};
    QueryPerformanceCounter(&end);
    measure(end.QuadPart - start.QuadPart);
  }
}

}  // namespace

// Hook thread only: the hooks it holds.
struct HookThread::Hooks {
  UniqueHook keyboard;
  UniqueHook pointer;
  KeyboardHookState keyboard_state;
  SystemHotkeys system_hotkeys;
};

struct HookThread::Command {
  enum class Kind { HookKeyboard, UnhookKeyboard, SetKeys, ArmCapture, HookPointer, UnhookPointer };
  Kind kind = Kind::HookKeyboard;
  RawKeyQueue* key_queue = nullptr;
  RawPointerQueue* pointer_queue = nullptr;
  const std::vector<platform::GateChord>* chords = nullptr;  // SetKeys
  const std::bitset<256>* capturable = nullptr;              // SetKeys
  bool armed = false;                                        // ArmCapture
  Command* next = nullptr;           // the next pending command, under mutex_
  bool done = false;                 // under mutex_
  DWORD error = 0;                   // once done: 0, or the error of SetWindowsHookExW
  SystemRegistrations registered{};  // once SetKeys is done
};

void set_procedure_probe(ProcedureProbe p) { probe.store(p); }
std::uint64_t neutral_key_failures() { return cover_failures.load(); }
void set_pointer_procedure_probe(ProcedureProbe p) { pointer_probe.store(p); }

LRESULT CALLBACK HookThread::procedure(int code, WPARAM wparam, LPARAM lparam) {
  bool consume = false;
  if (code == HC_ACTION && thread_keyboard) {
    measured(probe, [&] {
      const auto verdict =
          thread_keyboard->on_event(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam));
      consume = verdict.consume;
      // A hotkey's press goes to the dispatcher now, not once the message call that runs this
      // procedure has returned (0.2 ms later under Wine, milliseconds on a busy machine).
      thread_keyboard->queue->notify();
      // Last: the neutral key comes back through this procedure, which lets our own input by.
      if (verdict.cover && !send_neutral_key()) cover_failures.fetch_add(1);
    });
  }
  // A consumed key goes to no other hook and no program.
  if (consume) return 1;
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK HookThread::pointer_procedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    measured(pointer_probe, [&] {
      const auto event =
          pointer_hook_event(wparam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam));
      if (!event) return;
      for (RawPointerQueue* queue : thread_pointer_queues) {
        if (queue) queue->push(*event);
      }
    });
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

HookThread::HookThread() : wake_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {
  if (!wake_) throw std::runtime_error("the hook thread's event: " + system_text(GetLastError()));
  thread_ = std::thread([this] { loop(); });
}

HookThread::~HookThread() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  SetEvent(wake_.get());
  thread_.join();
}

std::shared_ptr<HookThread> HookThread::shared() {
  static std::mutex mutex;
  static std::weak_ptr<HookThread> current;
  std::lock_guard lock(mutex);
  if (auto thread = current.lock()) return thread;
  auto made = std::make_shared<HookThread>();
  current = made;
  return made;
}

namespace {

DWORD install(UniqueHook& hook, int id, HOOKPROC procedure) {
  if (hook) return 0;
  hook.reset(SetWindowsHookExW(id, procedure, GetModuleHandleW(nullptr), 0));
  return hook ? 0 : GetLastError();
}

void throw_unless_hooked(DWORD error, const char* what) {
  if (error) {
    throw std::runtime_error(std::string("could not install the ") + what +
                             " hook: " + system_text(error));
  }
}

}  // namespace

// Queues the command for the hook thread and waits until it has been carried out. The hook
// thread takes commands until its owner's end, and nobody can send one after that: the wait
// always ends.
DWORD HookThread::carry_out(Command& command) noexcept {
  std::unique_lock lock(mutex_);
  command.next = pending_;
  pending_ = &command;
  SetEvent(wake_.get());
  done_.wait(lock, [&] { return command.done; });
  return command.error;
}

void HookThread::hook_keyboard(RawKeyQueue& queue) {
  Command command{.kind = Command::Kind::HookKeyboard, .key_queue = &queue};
  throw_unless_hooked(carry_out(command), "keyboard");
}

void HookThread::unhook_keyboard() noexcept {
  Command command{.kind = Command::Kind::UnhookKeyboard};
  carry_out(command);
}

SystemRegistrations HookThread::set_keys(const std::vector<platform::GateChord>& chords,
                                         const std::bitset<256>& capturable) noexcept {
  Command command{.kind = Command::Kind::SetKeys, .chords = &chords, .capturable = &capturable};
  carry_out(command);
  return command.registered;
}

void HookThread::arm_capture(bool armed) noexcept {
  Command command{.kind = Command::Kind::ArmCapture, .armed = armed};
  carry_out(command);
}

void HookThread::hook_pointer(RawPointerQueue& queue) {
  Command command{.kind = Command::Kind::HookPointer, .pointer_queue = &queue};
  throw_unless_hooked(carry_out(command), "pointer");
}

void HookThread::unhook_pointer(RawPointerQueue& queue) noexcept {
  Command command{.kind = Command::Kind::UnhookPointer, .pointer_queue = &queue};
  carry_out(command);
}

namespace {

DWORD hook_keyboard_queue(UniqueHook& hook, KeyboardHookState& state, RawKeyQueue& queue,
                          HOOKPROC procedure) {
  state.queue = &queue;
  if (hook) return 0;
  const DWORD error = install(hook, WH_KEYBOARD_LL, procedure);
  if (error) return error;
  // Read here, between two calls of the procedure, the keyboard's state fits the event stream.
  state.resume();
  thread_keyboard = &state;
  return 0;
}

void unhook_keyboard_queue(UniqueHook& hook, SystemHotkeys& hotkeys) {
  hotkeys.clear();
  hook.reset();
  thread_keyboard = nullptr;
}

SystemRegistrations set_keys_of(KeyboardHookState& state, SystemHotkeys& hotkeys,
                                const std::vector<platform::GateChord>& chords,
                                const std::bitset<256>& capturable) {
  state.gate.set_chords(chords);
  state.gate.set_capturable(capturable);
  return hotkeys.set(chords);
}

// A press of a registered hotkey that the keyboard hook never saw: it comes whole, as the
// system reports no release for it.
void system_press(const SystemHotkeys& hotkeys, const MSG& message) {
  const auto chord = hotkeys.chord_of(message);
  if (!chord || !thread_keyboard) return;
  thread_keyboard->queue->push({.virtual_key = chord->key,
                                .down = true,
                                .system_press = true,
                                .modifiers = chord->modifiers});
}

// The hook is installed with the first queue and removed with the last.
DWORD hook_pointer_queue(UniqueHook& hook, RawPointerQueue& queue, HOOKPROC procedure) {
  auto& queues = thread_pointer_queues;
  if (std::find(queues.begin(), queues.end(), &queue) != queues.end()) return 0;
  const auto free = std::find(queues.begin(), queues.end(), nullptr);
  if (free == queues.end()) return ERROR_TOO_MANY_OPEN_FILES;
  const DWORD error = install(hook, WH_MOUSE_LL, procedure);
  if (!error) *free = &queue;
  return error;
}

void unhook_pointer_queue(UniqueHook& hook, RawPointerQueue& queue) {
  auto& queues = thread_pointer_queues;
  std::replace(queues.begin(), queues.end(), &queue, static_cast<RawPointerQueue*>(nullptr));
  if (std::all_of(queues.begin(), queues.end(), [](const auto* q) { return q == nullptr; })) {
    hook.reset();
  }
}

void notify_pointer_queues() {
  for (RawPointerQueue* queue : thread_pointer_queues) {
    if (queue) queue->notify();
  }
}

}  // namespace

void HookThread::run(Hooks& hooks, Command& c) noexcept {
  switch (c.kind) {
    case Command::Kind::HookKeyboard:
      c.error = hook_keyboard_queue(hooks.keyboard, hooks.keyboard_state, *c.key_queue, &procedure);
      break;
    case Command::Kind::UnhookKeyboard:
      unhook_keyboard_queue(hooks.keyboard, hooks.system_hotkeys);
      break;
    case Command::Kind::SetKeys:
      c.registered =
          set_keys_of(hooks.keyboard_state, hooks.system_hotkeys, *c.chords, *c.capturable);
      break;
    case Command::Kind::ArmCapture:
      hooks.keyboard_state.gate.arm_capture(c.armed);
      break;
    case Command::Kind::HookPointer:
      c.error = hook_pointer_queue(hooks.pointer, *c.pointer_queue, &pointer_procedure);
      break;
    case Command::Kind::UnhookPointer:
      unhook_pointer_queue(hooks.pointer, *c.pointer_queue);
      break;
  }
}

// Carries out the pending commands, oldest first, and answers them; false once the thread is
// to end.
bool HookThread::take_commands(Hooks& hooks) noexcept {
  std::unique_lock lock(mutex_);
  Command* newest_first = std::exchange(pending_, nullptr);
  const bool ending = ending_;
  lock.unlock();
  Command* taken = nullptr;  // oldest first
  while (newest_first) {
    Command* c = newest_first;
    newest_first = c->next;
    c->next = taken;
    taken = c;
  }
  for (Command* c = taken; c; c = c->next) run(hooks, *c);
  lock.lock();
  // Under the lock, each command stays put until it is answered: its sender can't return yet.
  for (Command* c = taken; c; c = c->next) c->done = true;
  lock.unlock();
  done_.notify_all();
  return !ending;
}

void HookThread::loop() noexcept {
  Hooks hooks;
  MSG msg;
  const HANDLE wake = wake_.get();
  thread_id_ = GetCurrentThreadId();
  // PeekMessage calls the hook procedures for each event. The keyboard's wakes its dispatcher
  // itself; the pointer's dispatcher is woken here, once for all the moves of a call, and so is
  // the keyboard's for the presses that only the system saw.
  for (;;) {
    MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) system_press(hooks.system_hotkeys, msg);
    if (!take_commands(hooks)) break;
    if (thread_keyboard) thread_keyboard->queue->notify();
    notify_pointer_queues();
  }
  hooks.system_hotkeys.clear();
  hooks.keyboard.reset();
  hooks.pointer.reset();
  thread_keyboard = nullptr;
  thread_pointer_queues.fill(nullptr);
}

}  // namespace win32
