#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hook_table.h"
#include "platform/key_gate.h"
#include "platform/keyboard_hooks.h"
#include "ui/toolkit/backend.h"

namespace headless {

// Keyboard hooks fed by a test's keyboard. As with the real facility, the callbacks run on a
// dispatcher thread of its own, so the threading under test is the real one.
class HeadlessKeyboardHooks : public platform::KeyboardHooks {
 public:
  HeadlessKeyboardHooks();
  ~HeadlessKeyboardHooks() override;
  HeadlessKeyboardHooks(const HeadlessKeyboardHooks&) = delete;
  HeadlessKeyboardHooks& operator=(const HeadlessKeyboardHooks&) = delete;

  void remove_all() override;
  void remove_hotkeys() override;
  platform::HookId add_hotkey(std::string_view hotkey, std::function<void()> on_press) override;
  platform::HookId add_key_hook(std::function<void(const platform::KeyEvent&)> on_event) override;
  platform::HookId add_key_capture(
      std::function<void(const platform::KeyEvent&)> on_event) override;
  void remove(platform::HookId id) override;

  // The test's keyboard. press("ctrl+shift+a") puts the key down with those modifiers held; a
  // second press before release() is auto-repeat. tap() is a press and its release.
  void press(std::string_view keys);
  void release(std::string_view keys);
  void tap(std::string_view keys);
  void send(platform::KeyEvent event);
  // The key's release, made where no hook can see it (the secure desktop, an elevated program
  // in front): the keyboard has it up, the hooks and their gate are told nothing.
  void release_unseen(std::string_view keys);

  // From now on, registering `hotkey` (lower case) fails with `reason`, as for a key the system
  // won't give the program.
  void refuse(std::string hotkey, std::string reason);

  // Wait until every event sent so far has been handled. Callbacks that ask the interface thread
  // for work need the second form, called on the interface thread: it serves them meanwhile.
  void settle();
  void settle(ui::Backend& tk);

  std::vector<std::string> hotkeys() const;  // registered, lower case, e.g. "ctrl+shift+a"
  bool has_key_hooks() const;
  // The key events that went on to the focused program, as "down ctrl+a" or "up f6", in order:
  // every one that the hooks did not consume.
  std::vector<std::string> passed_on() const;

 private:
  void dispatch_loop();
  bool handled_all() const;
  void gate_chords_changed();
  platform::KeyCode code_of(const std::string& name);  // under mutex_

  platform::HookTable table_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<platform::KeyEvent> queue_;
  std::size_t unhandled_ = 0;
  bool stopping_ = false;
  std::set<std::string> keys_down_;  // the test keyboard's keys held down
  std::uint32_t time_ms_ = 0;        // the time stamp of the last event
  std::map<std::string, std::string> refused_;
  // As the real hook does, the gate decides in the test's thread, before the dispatcher.
  platform::KeyGate gate_;
  std::map<std::string, platform::KeyCode> codes_;  // each key name's code, given on first sight
  std::optional<platform::HookId> capture_;
  std::vector<std::string> passed_on_;
  std::atomic<ui::Backend*> waiting_tk_{nullptr};
  std::thread dispatcher_;
};

}  // namespace headless
