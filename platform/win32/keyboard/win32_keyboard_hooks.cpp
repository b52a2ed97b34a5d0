#include "platform/win32/keyboard/win32_keyboard_hooks.h"

#include <bitset>
#include <stdexcept>
#include <string>

#include "platform/hotkey_chord.h"
#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/keyboard/key_names.h"

namespace win32 {

namespace {

// A key no keyboard has and no program acts on, sent to break up a lone modifier's press and
// release.
constexpr WORD NEUTRAL_KEY = 0xE8;

bool key_down_now(UINT vk) { return (GetAsyncKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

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

std::string hotkey_text(const platform::HotkeyChord& chord) {
  std::string text;
  for (const std::string& modifier : chord.modifiers) text += modifier + "+";
  return text + chord.key;
}

// Alt or Windows pressed and released with nothing between opens a menu or the Start menu; with
// the hotkey's own key consumed, that is what the focused program would see. Tagged, so our own
// hooks let it by.
void send_neutral_key() {
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = NEUTRAL_KEY;
    key.ki.dwExtraInfo = INJECTED_TAG;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, keys, sizeof(INPUT));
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

platform::HookId Win32KeyboardHooks::add_key_capture(
    std::function<void(const platform::KeyEvent&)> on_event) {
  const platform::HookId id = installed(table_.add_key_hook(std::move(on_event)));
  std::lock_guard lock(change_mutex_);
  capture_ = id;
  hook_thread_->arm_capture(true);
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
  if (!capture_ || (removed && removed != capture_)) return;
  capture_.reset();
  hook_thread_->arm_capture(false);
}

// Tells the hook procedure which keys to copy and which to take, installs the hook while it has
// any to copy, and registers the hotkeys with the system.
void Win32KeyboardHooks::hooks_changed() {
  std::lock_guard lock(change_mutex_);
  std::array<std::uint64_t, 4> wanted{};
  std::vector<platform::GateChord> chords;
  std::vector<std::string> texts;
  const std::vector<platform::HotkeyChord> hotkeys = table_.hotkeys();
  for (const auto& parsed : hotkeys) {
    for (UINT vk : virtual_keys(parsed.key)) {
      add_key(wanted, vk);
      chords.push_back(
          {static_cast<platform::KeyCode>(vk), platform::modifier_bits(parsed.modifiers)});
      texts.push_back(hotkey_text(parsed));
    }
  }
  for (UINT vk : MODIFIER_KEYS) add_key(wanted, vk);
  const bool all = table_.has_key_hooks();
  queue_.want_only(wanted);
  queue_.want_all(all);
  system_hotkeys_.clear();
  if (all || !hotkeys.empty()) {
    hook_thread_->hook_keyboard(queue_);
    const SystemRegistrations registered = hook_thread_->set_keys(chords, capturable_keys());
    for (std::size_t i = 0; i < texts.size() && i < registered.size(); ++i) {
      if (registered[i]) system_hotkeys_.push_back(texts[i]);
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

void Win32KeyboardHooks::handle(const RawKey& key) {
  // A lost release would leave its hotkey held for good.
  if (key.lost) {
    table_.forget_held_keys();
    return;
  }
  if (key.cover) send_neutral_key();
  // The system reports a press the hook never saw, and no release: it is a new press whatever
  // the hook saw before, so a release goes first.
  if (key.system_press) deliver(key, false);
  deliver(key, key.down);
}

void Win32KeyboardHooks::deliver(const RawKey& key, bool down) {
  const auto name = key_name(key.virtual_key);
  if (!name) return;
  const auto own_modifier = modifier_index(key.virtual_key);
  platform::KeyEvent event{std::string(*name), {}, down, key.captured && down};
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
