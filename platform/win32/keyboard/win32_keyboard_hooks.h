#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/hook_table.h"
#include "platform/keyboard_hooks.h"
#include "platform/win32/hooks/hook_thread.h"
#include "platform/win32/hooks/raw_key_queue.h"

namespace win32 {

// The global keyboard hooks: one low-level hook on the hook thread feeds a dispatcher thread,
// which names the keys, keeps track of the modifiers and runs the callbacks. The hook is
// installed only while some hook of the program is.
class Win32KeyboardHooks : public platform::KeyboardHooks {
 public:
  Win32KeyboardHooks();
  ~Win32KeyboardHooks() override;
  Win32KeyboardHooks(const Win32KeyboardHooks&) = delete;
  Win32KeyboardHooks& operator=(const Win32KeyboardHooks&) = delete;

  void remove_all() override;
  platform::HookId add_hotkey(std::string_view hotkey, std::function<void()> on_press) override;
  platform::HookId add_key_hook(std::function<void(const platform::KeyEvent&)> on_event) override;
  void remove(platform::HookId id) override;
  bool has_key_hooks() const { return table_.has_key_hooks(); }  // for the tests

 private:
  void hooks_changed();
  platform::HookId installed(platform::HookId id);
  void dispatch_loop();
  void handle(const RawKey& key);

  platform::HookTable table_;
  RawKeyQueue queue_;
  std::shared_ptr<HookThread> hook_thread_ = HookThread::shared();
  std::mutex change_mutex_;  // one change of the installed hooks at a time
  // Dispatcher thread only: the modifier keys held, left and right apart, by virtual key.
  std::array<bool, 256> modifier_down_{};
  std::thread dispatcher_;
};

}  // namespace win32
