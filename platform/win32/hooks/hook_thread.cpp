#include "platform/win32/hooks/hook_thread.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/win32/hooks/modifier_keys.h"
#include "platform/win32/hooks/pointer_hook_event.h"
#include "platform/win32/injected_tag.h"

namespace win32 {

namespace {

struct Unhook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook>;

std::atomic<ProcedureProbe> probe{nullptr};
std::atomic<ProcedureProbe> pointer_probe{nullptr};
// The queues of the hooks installed on this thread; a procedure runs on the thread that
// installed its hook, and only inside that thread's message calls.
thread_local RawKeyQueue* thread_queue = nullptr;
thread_local RawPointerQueue* thread_pointer_queue = nullptr;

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

void copy_event(RawKeyQueue& queue, const KBDLLHOOKSTRUCT& event) {
  // Our own injected input is no key of the user's.
  if (event.dwExtraInfo == INJECTED_TAG || !queue.wanted(event.vkCode)) return;
  queue.push({.virtual_key = event.vkCode, .down = (event.flags & LLKHF_UP) == 0});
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
};

struct HookThread::Command {
  enum class Kind { HookKeyboard, UnhookKeyboard, HookPointer, UnhookPointer };
  Kind kind = Kind::HookKeyboard;
  RawKeyQueue* key_queue = nullptr;
  RawPointerQueue* pointer_queue = nullptr;
  Command* next = nullptr;  // the next pending command, under mutex_
  bool done = false;        // under mutex_
  DWORD error = 0;          // once done: 0, or the error of SetWindowsHookExW
};

void set_procedure_probe(ProcedureProbe p) { probe.store(p); }
void set_pointer_procedure_probe(ProcedureProbe p) { pointer_probe.store(p); }

LRESULT CALLBACK HookThread::procedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && thread_queue) {
    measured(probe,
             [&] { copy_event(*thread_queue, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam)); });
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK HookThread::pointer_procedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && thread_pointer_queue) {
    measured(pointer_probe, [&] {
      const auto event =
          pointer_hook_event(wparam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam));
      if (event) thread_pointer_queue->push(*event);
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

void HookThread::hook_pointer(RawPointerQueue& queue) {
  Command command{.kind = Command::Kind::HookPointer, .pointer_queue = &queue};
  throw_unless_hooked(carry_out(command), "pointer");
}

void HookThread::unhook_pointer(RawPointerQueue& queue) noexcept {
  Command command{.kind = Command::Kind::UnhookPointer, .pointer_queue = &queue};
  carry_out(command);
}

namespace {

DWORD hook_keyboard_queue(UniqueHook& hook, RawKeyQueue& queue, HOOKPROC procedure) {
  const DWORD error = install(hook, WH_KEYBOARD_LL, procedure);
  if (error) return error;
  thread_queue = &queue;
  // Read here, between two calls of the procedure, the modifier state fits the event stream.
  queue.push({.resync = true, .modifiers_down = modifier_keys_down()});
  return 0;
}

void unhook_keyboard_queue(UniqueHook& hook) {
  hook.reset();
  thread_queue = nullptr;
}

DWORD hook_pointer_queue(UniqueHook& hook, RawPointerQueue& queue, HOOKPROC procedure) {
  const DWORD error = install(hook, WH_MOUSE_LL, procedure);
  if (!error) thread_pointer_queue = &queue;
  return error;
}

void unhook_pointer_queue(UniqueHook& hook, const RawPointerQueue& queue) {
  if (thread_pointer_queue != &queue) return;
  hook.reset();
  thread_pointer_queue = nullptr;
}

}  // namespace

void HookThread::run(Hooks& hooks, Command& c) noexcept {
  switch (c.kind) {
    case Command::Kind::HookKeyboard:
      c.error = hook_keyboard_queue(hooks.keyboard, *c.key_queue, &procedure);
      break;
    case Command::Kind::UnhookKeyboard:
      unhook_keyboard_queue(hooks.keyboard);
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
  // PeekMessage calls the hook procedures for each event; only once they have returned are the
  // dispatchers woken, so that no system call slows a procedure down.
  for (;;) {
    MsgWaitForMultipleObjectsEx(1, &wake, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    if (!take_commands(hooks)) break;
    if (thread_queue) thread_queue->notify();
    if (thread_pointer_queue) thread_pointer_queue->notify();
  }
  hooks = {};
  thread_queue = nullptr;
  thread_pointer_queue = nullptr;
}

}  // namespace win32
