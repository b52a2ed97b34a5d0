#include "platform/win32/keyboard/win32_keyboard_hooks.h"

#include <bitset>
#include <stdexcept>
#include <string>

#include "platform/hotkey_chord.h"
#include "platform/hotkey_press.h"
#include "platform/win32/factories.h"
#include "platform/win32/keyboard/key_names.h"

namespace win32 {

namespace {

void add_key(std::array<std::uint64_t, 4>& keys, UINT vk) { keys[vk / 64] |= 1ULL << (vk % 64); }

// The keys a capture may take: those with a name that are no modifier.
const std::bitset<256>& capturable_keys() {
  static const std::bitset<256> KEYS = [] {
    std::bitset<256> named;
    for (UINT vk = 1; vk < 256; ++vk) {
      if (key_name(vk) && !modifier_index(vk)) named.set(vk);
    }
    return named;
  }();
  return KEYS;
}

}  // namespace

Win32KeyboardHooks::Win32KeyboardHooks() : dispatcher_([this] { dispatch_loop(); }) {}

Win32KeyboardHooks::~Win32KeyboardHooks() {
  table_.remove_all();
  hook_thread_->unhook_keyboard();
  queue_.close();
  dispatcher_.join();
}

// A hook the system would not take is taken out of the table again.
platform::HookId Win32KeyboardHooks::installed(platform::HookId id) {
  try {
    hooks_changed();
  } catch (...) {
    table_.remove(id);
    throw;
  }
  return id;
}

void Win32KeyboardHooks::remove_all() {
  table_.remove_all();
  end_capture(std::nullopt);
  hooks_changed();
}

void Win32KeyboardHooks::remove_hotkeys() {
  table_.remove_hotkeys();
  hooks_changed();
}

platform::HookId Win32KeyboardHooks::add_hotkey(std::string_view hotkey,
                                                std::function<void()> on_press) {
  auto parsed = platform::parse_hotkey(hotkey);
  if (!parsed) throw std::runtime_error("not a hotkey: " + std::string(hotkey));
  if (virtual_keys(parsed->key).empty()) {
    throw std::runtime_error("unknown key name: " + parsed->key);
  }
  return installed(table_.add_hotkey(std::move(*parsed), std::move(on_press)));
}

platform::HookId Win32KeyboardHooks::add_key_hook(
    std::function<void(const platform::KeyEvent&)> on_event) {
  return installed(table_.add_key_hook(std::move(on_event)));
}

platform::HookId Win32KeyboardHooks::add_key_capture(
    std::function<void(const platform::KeyEvent&)> on_event) {
  const platform::HookId id = installed(table_.add_key_hook(std::move(on_event)));
  std::lock_guard lock(change_mutex_);
  // Armed only while its hook is there to be given the key: a removal that came first wins.
  if (table_.contains(id)) {
    capture_ = {.id = id, .given = false};
    hook_thread_->arm_capture(true);
  }
  return id;
}

void Win32KeyboardHooks::remove(platform::HookId id) {
  table_.remove(id);
  end_capture(id);
  hooks_changed();
}

// A capture whose hook has gone takes no key: the capture's own, or any (nothing) for all.
void Win32KeyboardHooks::end_capture(std::optional<platform::HookId> removed) {
  std::lock_guard lock(change_mutex_);
  if (!capture_ || (removed && removed != capture_->id)) return;
  capture_.reset();
  hook_thread_->arm_capture(false);
}

// The gate disarmed itself when it took the capture's key; if that press was among events lost
// on the way, the capture is still waiting for its key, and the gate takes the next one.
void Win32KeyboardHooks::capture_key_seen(bool given) {
  std::lock_guard lock(change_mutex_);
  if (!capture_ || capture_->given) return;
  if (given) {
    capture_->given = true;
  } else {
    hook_thread_->arm_capture(true);
  }
}

// Tells the hook procedure which keys to copy and which to take, installs the hook while it has
// any to copy, and registers the hotkeys with the system.
void Win32KeyboardHooks::hooks_changed() {
  std::lock_guard lock(change_mutex_);
  std::array<std::uint64_t, 4> wanted{};
  std::vector<platform::GateChord> chords;
  const auto hotkeys = table_.gate_hotkeys([](const std::string& name) {
    std::vector<platform::KeyCode> codes;
    for (const UINT vk : virtual_keys(name)) codes.push_back(static_cast<platform::KeyCode>(vk));
    return codes;
  });
  for (const auto& hotkey : hotkeys) {
    add_key(wanted, hotkey.chord.key);
    chords.push_back(hotkey.chord);
  }
  for (UINT vk : MODIFIER_KEYS) add_key(wanted, vk);
  const bool all = table_.has_key_hooks();
  queue_.want_only(wanted);
  queue_.want_all(all);
  system_hotkeys_.clear();
  if (all || !hotkeys.empty()) {
    hook_thread_->hook_keyboard(queue_);
    const SystemRegistrations registered = hook_thread_->set_keys(chords, capturable_keys());
    for (std::size_t i = 0; i < hotkeys.size() && i < registered.size(); ++i) {
      if (registered[i]) system_hotkeys_.push_back(platform::hotkey_name(hotkeys[i].hotkey));
    }
  } else {
    hook_thread_->unhook_keyboard();
  }
}

std::vector<std::string> Win32KeyboardHooks::system_hotkeys() const {
  std::lock_guard lock(change_mutex_);
  return system_hotkeys_;
}

void Win32KeyboardHooks::dispatch_loop() {
  while (const auto key = queue_.pop()) handle(*key);
}

// A press the system reported that the hook never saw is a new press: the gate's word on
// auto-repeat covers only what the hook saw.
void Win32KeyboardHooks::handle(const RawKey& key) {
  if (key.lost || key.captured) capture_key_seen(key.captured);
  if (key.lost) return;
  const auto name = key_name(key.virtual_key);
  if (!name) return;
  const auto own_modifier = modifier_index(key.virtual_key);
  platform::KeyEvent event{.name = std::string(*name),
                           .down = key.down,
                           .captured = key.captured && key.down,
                           .repeat = key.repeat && !key.system_press};
  for (std::size_t m = 0; m < platform::MODIFIER_NAMES.size(); ++m) {
    // A modifier key's own event names it as the key, not as held with itself.
    if (((key.modifiers >> m) & 1U) && own_modifier != m) {
      event.modifiers.emplace_back(platform::MODIFIER_NAMES[m]);
    }
  }
  table_.deliver(event);
}

std::unique_ptr<platform::KeyboardHooks> make_keyboard_hooks() {
  return std::make_unique<Win32KeyboardHooks>();
}

}  // namespace win32
