#include "platform/win32/toolkit/box_foreground.h"

#include <array>

namespace win32 {

namespace {

// Looks again this often in the box's first second, then leaves the user free to go elsewhere.
constexpr UINT RECHECK_MS = 200;
constexpr int RECHECKS = 5;

struct Unhook {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};

bool is_dialog_box(HWND hwnd) {
  std::array<wchar_t, 16> name{};
  return GetClassNameW(hwnd, name.data(), static_cast<int>(name.size())) > 0 &&
         lstrcmpW(name.data(), L"#32770") == 0;
}

}  // namespace

struct BoxForeground::State {
  HWND box = nullptr;
  int rechecks = 0;
  UINT_PTR timer = 0;
  std::unique_ptr<std::remove_pointer_t<HHOOK>, Unhook> hook;
  State* outer = nullptr;  // the box shown around this one, when boxes nest
};

namespace {

thread_local BoxForeground::State* watched = nullptr;

void bring_forward(HWND box) {
  if (!IsWindow(box) || GetForegroundWindow() == box) return;
  SetForegroundWindow(box);
}

LRESULT CALLBACK on_cbt(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_ACTIVATE && watched && !watched->box &&
      is_dialog_box(reinterpret_cast<HWND>(wp))) {
    watched->box = reinterpret_cast<HWND>(wp);
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

void CALLBACK on_recheck(HWND, UINT, UINT_PTR, DWORD) {
  if (!watched || !watched->box) return;
  if (watched->rechecks++ >= RECHECKS) {
    KillTimer(nullptr, watched->timer);
    watched->timer = 0;
    return;
  }
  bring_forward(watched->box);
}

}  // namespace

BoxForeground::BoxForeground(HWND owner) : state_(std::make_unique<State>()) {
  if (owner && !IsIconic(owner)) SetForegroundWindow(owner);
  state_->outer = watched;
  watched = state_.get();
  state_->hook.reset(SetWindowsHookExW(WH_CBT, on_cbt, nullptr, GetCurrentThreadId()));
  state_->timer = SetTimer(nullptr, 0, RECHECK_MS, on_recheck);
}

BoxForeground::~BoxForeground() {
  if (state_->timer) KillTimer(nullptr, state_->timer);
  watched = state_->outer;
}

}  // namespace win32
