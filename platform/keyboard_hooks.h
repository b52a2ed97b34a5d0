#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A key event from the all-keys hook: the key's lower-case name ("f6", "a", "page up") and the
// modifiers held, in the order ctrl, shift, alt, windows.
struct KeyEvent {
  std::string name;
  std::vector<std::string> modifiers;
  bool down = true;
  // This press is the one a key capture took (add_key_capture).
  bool captured = false;
  // A key-down of a key already down: auto-repeat, not a new press.
  bool repeat = false;
};

using HookId = std::uint64_t;

// Global keyboard hooks. Callbacks run on the facility's own dispatcher thread, never inside a
// hook procedure and never on the interface thread.
class KeyboardHooks {
 public:
  virtual ~KeyboardHooks() = default;
  // Removes every hook of the program.
  virtual void remove_all() = 0;
  // Removes every hotkey of the program; all-keys hooks, and a capture waiting, stay.
  virtual void remove_hotkeys() = 0;
  // Calls on_press at every new press of the key named by `hotkey` ("f6", "ctrl+shift+a"), with
  // exactly those modifiers held. Auto-repeat is not a new press. Such a press, its auto-repeats
  // and its release reach no other program; the modifiers held with it do. Throws
  // std::runtime_error when the name is unknown or the key can't be registered.
  virtual HookId add_hotkey(std::string_view hotkey, std::function<void()> on_press) = 0;
  // Calls on_event for every key event of every key.
  virtual HookId add_key_hook(std::function<void(const KeyEvent&)> on_event) = 0;
  // An all-keys hook that also takes the next press of a key that has a name and is no
  // modifier: that press (the event with `captured` set), its auto-repeats and its release reach
  // no other program, and no hotkey acts on it. One key per capture; a capture waits exactly as
  // long as its hook is installed and has not been given its key.
  virtual HookId add_key_capture(std::function<void(const KeyEvent&)> on_event) = 0;
  // Harmless for a hook that is no longer installed. Once it returns, the hook's callback is not
  // running (unless remove() is called from inside it) and will not run again.
  virtual void remove(HookId id) = 0;
};

}  // namespace platform
