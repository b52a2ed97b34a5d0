#include "platform/win32/keyboard/win32_keyboard_hooks.h"

#include <stdexcept>
#include <string>

#include "platform/hotkey_chord.h"
#include "platform/win32/factories.h"
#include "platform/win32/keyboard/key_names.h"

namespace win32 {

namespace {

bool key_down_now(UINT vk) { return (GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

void add_key(std::array<std::uint64_t, 4>& keys, UINT vk) { keys[vk / 64] |= 1ULL << (vk % 64); }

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
  hooks_changed();
}

platform::HookId Win32KeyboardHooks::add_hotkey(std::string_view hotkey,
                                                std::function<void()> on_press) {
  auto parsed = platform::parse_hotkey(hotkey);
  if (!parsed) throw std::runtime_error("not a hotkey: " + std::string(hotkey));
  const std::vector<UINT> keys = virtual_keys(parsed->key);
  if (keys.empty()) throw std::runtime_error("unknown key name: " + parsed->key);
  bool held = false;
  for (UINT vk : keys) held = held || key_down_now(vk);
  return installed(table_.add_hotkey(std::move(*parsed), held, std::move(on_press)));
}

platform::HookId Win32KeyboardHooks::add_key_hook(
    std::function<void(const platform::KeyEvent&)> on_event) {
  return installed(table_.add_key_hook(std::move(on_event)));
}

void Win32KeyboardHooks::remove(platform::HookId id) {
  table_.remove(id);
  hooks_changed();
}

// Tells the hook procedure which keys to copy, and installs the hook while it has any to copy.
void Win32KeyboardHooks::hooks_changed() {
  std::lock_guard lock(change_mutex_);
  std::array<std::uint64_t, 4> wanted{};
  const std::vector<platform::HotkeyChord> hotkeys = table_.hotkeys();
  for (const auto& parsed : hotkeys) {
    for (UINT vk : virtual_keys(parsed.key)) add_key(wanted, vk);
  }
  for (UINT vk : MODIFIER_KEYS) add_key(wanted, vk);
  const bool all = table_.has_key_hooks();
  queue_.want_only(wanted);
  queue_.want_all(all);
  if (all || !hotkeys.empty()) {
    hook_thread_->hook_keyboard(queue_);
  } else {
    hook_thread_->unhook_keyboard();
  }
}

void Win32KeyboardHooks::dispatch_loop() {
  while (const auto key = queue_.pop()) handle(*key);
}

void Win32KeyboardHooks::handle(const RawKey& key) {
  if (key.resync) {
    for (std::size_t i = 0; i < MODIFIER_KEYS.size(); ++i) {
      modifier_down_[MODIFIER_KEYS[i]] = (key.modifiers_down >> i) & 1U;
    }
    // A lost release would leave its hotkey held for good.
    if (key.lost) table_.forget_held_keys();
    return;
  }
  const auto own_modifier = modifier_index(key.virtual_key);
  if (own_modifier) modifier_down_[key.virtual_key] = key.down;
  const auto name = key_name(key.virtual_key);
  if (!name) return;
  std::array<bool, platform::MODIFIER_NAMES.size()> held{};
  for (UINT vk : MODIFIER_KEYS) {
    if (modifier_down_[vk]) held[*modifier_index(vk)] = true;
  }
  platform::KeyEvent event{std::string(*name), {}, key.down};
  for (std::size_t m = 0; m < held.size(); ++m) {
    // A modifier key's own event names it as the key, not as held with itself.
    if (held[m] && own_modifier != m) event.modifiers.emplace_back(platform::MODIFIER_NAMES[m]);
  }
  table_.deliver(event);
}

std::unique_ptr<platform::KeyboardHooks> make_keyboard_hooks() {
  return std::make_unique<Win32KeyboardHooks>();
}

}  // namespace win32
