#include "platform/win32/keyboard/hook_thread.h"

#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/win32/injected_tag.h"
#include "platform/win32/keyboard/key_names.h"

namespace win32 {

namespace {

constexpr UINT SET_HOOKED = WM_APP + 1;

struct SetHooked {
  bool hooked = false;
  std::promise<DWORD> done;  // 0, or the error of SetWindowsHookExW
};

struct Unhook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook>;

std::atomic<ProcedureProbe> probe{nullptr};
// The queue of the hook installed on this thread; the procedure runs on the thread that installed
// the hook.
thread_local RawKeyQueue* thread_queue = nullptr;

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

}  // namespace

void set_procedure_probe(ProcedureProbe p) { probe.store(p); }

LRESULT CALLBACK HookThread::procedure(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && thread_queue) {
    const ProcedureProbe measure = probe.load(std::memory_order_relaxed);
    LARGE_INTEGER start{};
    if (measure) QueryPerformanceCounter(&start);
    copy_event(*thread_queue, *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam));
    if (measure) {
      LARGE_INTEGER end{};
      QueryPerformanceCounter(&end);
      measure(end.QuadPart - start.QuadPart);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

HookThread::HookThread(RawKeyQueue& queue) : queue_(queue) {
  std::atomic<DWORD> started{0};
  thread_ = std::thread([this, &started] { loop(started); });
  started.wait(0);
  thread_id_ = started.load();
}

HookThread::~HookThread() {
  PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  thread_.join();
}

void HookThread::set_hooked(bool hooked) {
  SetHooked command{.hooked = hooked, .done = {}};
  std::future<DWORD> done = command.done.get_future();
  if (!PostThreadMessageW(thread_id_, SET_HOOKED, 0, reinterpret_cast<LPARAM>(&command))) {
    throw std::runtime_error("the keyboard hook thread is gone: " + system_text(GetLastError()));
  }
  if (const DWORD error = done.get()) {
    throw std::runtime_error("could not install the keyboard hook: " + system_text(error));
  }
}

namespace {

void carry_out(SetHooked& command, UniqueHook& hook, RawKeyQueue& queue, HOOKPROC procedure) {
  DWORD error = 0;
  if (!command.hooked) {
    hook.reset();
  } else if (!hook) {
    hook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, procedure, GetModuleHandleW(nullptr), 0));
    if (!hook) error = GetLastError();
  }
  // Read here, between two calls of the procedure, the modifier state fits the event stream.
  if (hook) queue.push({.resync = true, .modifiers_down = modifier_keys_down()});
  command.done.set_value(error);
}

}  // namespace

void HookThread::loop(std::atomic<DWORD>& started) {
  thread_queue = &queue_;
  UniqueHook hook;
  MSG msg;
  // A thread has a message queue once it has asked for a message; commands can come from then on.
  PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  started.store(GetCurrentThreadId());
  started.notify_all();
  // PeekMessage calls the hook procedure for each key; only once the procedure has returned is
  // the dispatcher woken, so that no system call slows the procedure down.
  for (bool quit = false; !quit;) {
    MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    while (!quit && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) quit = true;
      if (msg.message == SET_HOOKED) {
        carry_out(*reinterpret_cast<SetHooked*>(msg.lParam), hook, queue_, &HookThread::procedure);
      }
    }
    queue_.notify();
  }
}

}  // namespace win32
