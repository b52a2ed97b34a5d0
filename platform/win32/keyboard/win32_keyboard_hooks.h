#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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
  void remove_hotkeys() override;
  platform::HookId add_hotkey(std::string_view hotkey, std::function<void()> on_press) override;
  platform::HookId add_key_hook(std::function<void(const platform::KeyEvent&)> on_event) override;
  platform::HookId add_key_capture(
      std::function<void(const platform::KeyEvent&)> on_event) override;
  void remove(platform::HookId id) override;
  bool has_key_hooks() const { return table_.has_key_hooks(); }  // for the tests
  // The hotkeys the system took as its own, as registered ("f6", "ctrl+1"); for the tests.
  std::vector<std::string> system_hotkeys() const;
  DWORD hook_thread_id() const { return hook_thread_->thread_id(); }  // for the tests

 private:
  void hooks_changed();
  void end_capture(std::optional<platform::HookId> removed);
  void capture_key_seen(bool given);
  platform::HookId installed(platform::HookId id);
  void dispatch_loop();
  void handle(const RawKey& key);

  platform::HookTable table_;
  RawKeyQueue queue_;
  std::shared_ptr<HookThread> hook_thread_ = HookThread::shared();
  mutable std::mutex change_mutex_;  // one change of the installed hooks at a time
  struct Capture {
    platform::HookId id = 0;
    bool given = false;  // its key has reached the dispatcher
  };
  std::optional<Capture> capture_;           // under change_mutex_
  std::vector<std::string> system_hotkeys_;  // under change_mutex_
  std::thread dispatcher_;
};

}  // namespace win32
