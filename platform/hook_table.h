#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hotkey_chord.h"
#include "platform/key_gate.h"
#include "platform/keyboard_hooks.h"

namespace platform {

// The installed hooks of a keyboard hook facility and their delivery, shared by the Win32 and the
// in-memory facility. deliver() runs on the facility's dispatcher thread; the other operations on
// any thread. Holds no key events and no key state: each event is handed to the callbacks and
// forgotten, and whether a key-down is a new press is the keyboard gate's word, which the event
// carries.
class HookTable {
 public:
  // A hotkey and the gate's chord for one of the key codes its key name stands for.
  struct GateHotkey {
    GateChord chord;
    HotkeyChord hotkey;
  };

  platform::HookId add_hotkey(HotkeyChord hotkey, std::function<void()> on_press);
  platform::HookId add_key_hook(std::function<void(const platform::KeyEvent&)> on_event);
  // Once they return, the removed callbacks are not running and won't run again, except when
  // called from inside a callback (the dispatcher thread can't wait for itself).
  void remove(platform::HookId id);
  void remove_all();
  void remove_hotkeys();

  // Runs the callbacks the event concerns, one after the other, on the calling thread.
  void deliver(const platform::KeyEvent& event);

  bool has_key_hooks() const;
  bool contains(platform::HookId id) const;
  std::vector<HotkeyChord> hotkeys() const;
  // What the keyboard gate is to take for the hotkeys installed: a chord for each code that
  // `codes_of` gives a hotkey's key name, in the order of the hotkeys.
  std::vector<GateHotkey> gate_hotkeys(
      const std::function<std::vector<KeyCode>(const std::string&)>& codes_of) const;

 private:
  struct Entry {
    platform::HookId id = 0;
    std::optional<HotkeyChord> hotkey;  // none for an all-keys hook
    std::function<void()> on_press;
    std::function<void(const platform::KeyEvent&)> on_event;
  };
  platform::HookId add(std::shared_ptr<Entry> entry);
  std::vector<std::shared_ptr<Entry>> due_entries(const platform::KeyEvent& event);
  void run(const Entry& entry, const platform::KeyEvent& event);
  bool installed(platform::HookId id) const;  // under mutex_
  void wait_unless_dispatcher(std::unique_lock<std::mutex>& lock,
                              const std::function<bool()>& done);

  mutable std::mutex mutex_;
  std::condition_variable idle_;
  std::vector<std::shared_ptr<Entry>> entries_;
  platform::HookId next_id_ = 1;
  platform::HookId running_ = 0;
  std::thread::id dispatcher_;
};

}  // namespace platform
