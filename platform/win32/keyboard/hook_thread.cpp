#include "platform/win32/keyboard/hook_thread.h"

#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/win32/injected_tag.h"
#include "platform/win32/keyboard/key_names.h"
#include "platform/win32/pointer/pointer_hook_event.h"

namespace win32 {

namespace {

constexpr UINT SET_HOOK = WM_APP + 1;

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

// Hook thread only: the hooks it holds.
struct Hooks {
  UniqueHook keyboard;
  UniqueHook pointer;
};

}  // namespace

struct HookThread::Command {
  enum class Kind { Keyboard, HookPointer, UnhookPointer };
  Kind kind = Kind::Keyboard;
  RawKeyQueue* key_queue = nullptr;
  RawPointerQueue* pointer_queue = nullptr;
  std::promise<DWORD> done;  // 0, or the error of SetWindowsHookExW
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

// A promise, not an atomic wait: libstdc++'s atomic wait can miss its notification under
// MinGW, which left the constructor waiting for good.
HookThread::HookThread() {
  std::promise<DWORD> started;
  std::future<DWORD> id = started.get_future();
  thread_ = std::thread([this, &started] { loop(started); });
  thread_id_ = id.get();
}

HookThread::~HookThread() {
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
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

// Posts the command to the hook thread and waits until it has been carried out; throws when the
// hook could not be installed.
template <class Command>
void send(DWORD thread_id, Command& command, const char* what) {
  std::future<DWORD> done = command.done.get_future();
  if (!PostThreadMessageW(thread_id, SET_HOOK, 0, reinterpret_cast<LPARAM>(&command))) {
    throw std::runtime_error(std::string("the hook thread is gone: ") +
                             system_text(GetLastError()));
  }
  if (const DWORD error = done.get()) {
    throw std::runtime_error(std::string("could not install the ") + what +
                             " hook: " + system_text(error));
  }
}

DWORD install(UniqueHook& hook, int id, HOOKPROC procedure) {
  if (hook) return 0;
  hook.reset(SetWindowsHookExW(id, procedure, GetModuleHandleW(nullptr), 0));
  return hook ? 0 : GetLastError();
}

}  // namespace

void HookThread::set_keyboard_queue(RawKeyQueue* queue) {
  Command command{.kind = Command::Kind::Keyboard, .key_queue = queue};
  send(thread_id_, command, "keyboard");
}

void HookThread::hook_pointer(RawPointerQueue& queue) {
  Command command{.kind = Command::Kind::HookPointer, .pointer_queue = &queue};
  send(thread_id_, command, "pointer");
}

void HookThread::unhook_pointer(RawPointerQueue& queue) {
  Command command{.kind = Command::Kind::UnhookPointer, .pointer_queue = &queue};
  send(thread_id_, command, "pointer");
}

namespace {

DWORD set_keyboard(Hooks& hooks, RawKeyQueue* queue, HOOKPROC procedure) {
  DWORD error = 0;
  if (!queue) {
    hooks.keyboard.reset();
  } else {
    error = install(hooks.keyboard, WH_KEYBOARD_LL, procedure);
  }
  thread_queue = hooks.keyboard ? queue : nullptr;
  // Read here, between two calls of the procedure, the modifier state fits the event stream.
  if (thread_queue) thread_queue->push({.resync = true, .modifiers_down = modifier_keys_down()});
  return error;
}

DWORD hook_pointer_queue(Hooks& hooks, RawPointerQueue& queue, HOOKPROC procedure) {
  const DWORD error = install(hooks.pointer, WH_MOUSE_LL, procedure);
  if (!error) thread_pointer_queue = &queue;
  return error;
}

void unhook_pointer_queue(Hooks& hooks, const RawPointerQueue& queue) {
  if (thread_pointer_queue != &queue) return;
  hooks.pointer.reset();
  thread_pointer_queue = nullptr;
}

}  // namespace

void HookThread::loop(std::promise<DWORD>& started) {
  Hooks hooks;
  MSG msg;
  // A thread has a message queue once it has asked for a message; commands can come from then on.
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  started.set_value(GetCurrentThreadId());
  // PeekMessage calls the hook procedures for each event; only once they have returned are the
  // dispatchers woken, so that no system call slows a procedure down.
  for (bool quit = false; !quit;) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      if (msg.message != SET_HOOK) continue;
      auto& command = *reinterpret_cast<Command*>(msg.lParam);
      DWORD error = 0;
      switch (command.kind) {
        case Command::Kind::Keyboard:
          error = set_keyboard(hooks, command.key_queue, &HookThread::procedure);
          break;
        case Command::Kind::HookPointer:
          error = hook_pointer_queue(hooks, *command.pointer_queue, &HookThread::pointer_procedure);
          break;
        case Command::Kind::UnhookPointer:
          unhook_pointer_queue(hooks, *command.pointer_queue);
          break;
      }
      command.done.set_value(error);
    }
    if (thread_queue) thread_queue->notify();
    if (thread_pointer_queue) thread_pointer_queue->notify();
  }
  thread_queue = nullptr;
  thread_pointer_queue = nullptr;
}

}  // namespace win32
