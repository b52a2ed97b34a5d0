#include "platform/hook_table.h"

#include <algorithm>

#include "platform/hotkey_press.h"

namespace platform {

platform::HookId HookTable::add_hotkey(HotkeyChord hotkey, std::function<void()> on_press) {
  auto entry = std::make_shared<Entry>();
  entry->hotkey = std::move(hotkey);
  entry->on_press = std::move(on_press);
  return add(std::move(entry));
}

platform::HookId HookTable::add_key_hook(std::function<void(const platform::KeyEvent&)> on_event) {
  auto entry = std::make_shared<Entry>();
  entry->on_event = std::move(on_event);
  return add(std::move(entry));
}

platform::HookId HookTable::add(std::shared_ptr<Entry> entry) {
  std::lock_guard lock(mutex_);
  entry->id = next_id_++;
  entries_.push_back(std::move(entry));
  return entries_.back()->id;
}

void HookTable::remove(platform::HookId id) {
  std::unique_lock lock(mutex_);
  std::erase_if(entries_, [id](const auto& entry) { return entry->id == id; });
  wait_unless_dispatcher(lock, [this, id] { return running_ != id; });
}

void HookTable::remove_all() {
  std::unique_lock lock(mutex_);
  entries_.clear();
  wait_unless_dispatcher(lock, [this] { return running_ == 0; });
}

void HookTable::remove_hotkeys() {
  std::unique_lock lock(mutex_);
  std::erase_if(entries_, [](const auto& entry) { return entry->hotkey.has_value(); });
  wait_unless_dispatcher(lock, [this] { return running_ == 0 || installed(running_); });
}

void HookTable::wait_unless_dispatcher(std::unique_lock<std::mutex>& lock,
                                       const std::function<bool()>& done) {
  if (std::this_thread::get_id() == dispatcher_) return;
  idle_.wait(lock, done);
}

void HookTable::deliver(const platform::KeyEvent& event) {
  for (const auto& entry : due_entries(event)) {
    std::unique_lock lock(mutex_);
    // A callback run before this one may have removed it.
    if (!installed(entry->id)) continue;
    running_ = entry->id;
    lock.unlock();
    run(*entry, event);
    lock.lock();
    running_ = 0;
    idle_.notify_all();
  }
}

// The callbacks the event is for: every all-keys hook, and the hotkeys it is a press of.
std::vector<std::shared_ptr<HookTable::Entry>> HookTable::due_entries(
    const platform::KeyEvent& event) {
  std::lock_guard lock(mutex_);
  dispatcher_ = std::this_thread::get_id();
  std::vector<std::shared_ptr<Entry>> due;
  for (const auto& entry : entries_) {
    if (!entry->hotkey || is_hotkey_press(*entry->hotkey, event)) due.push_back(entry);
  }
  return due;
}

// The callbacks report their own errors; one that escapes must not end the dispatcher thread,
// which every later key event needs.
void HookTable::run(const Entry& entry, const platform::KeyEvent& event) {
  try {
    if (entry.on_press) entry.on_press();
    if (entry.on_event) entry.on_event(event);
  } catch (...) {
  }
}

bool HookTable::installed(platform::HookId id) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [id](const auto& entry) { return entry->id == id; });
}

bool HookTable::has_key_hooks() const {
  std::lock_guard lock(mutex_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return !entry->hotkey; });
}

bool HookTable::contains(platform::HookId id) const {
  std::lock_guard lock(mutex_);
  return installed(id);
}

std::vector<HookTable::GateHotkey> HookTable::gate_hotkeys(
    const std::function<std::vector<KeyCode>(const std::string&)>& codes_of) const {
  std::vector<GateHotkey> chords;
  for (HotkeyChord& hotkey : hotkeys()) {
    const ModifierBits modifiers = modifier_bits(hotkey.modifiers);
    for (const KeyCode code : codes_of(hotkey.key)) chords.push_back({{code, modifiers}, hotkey});
  }
  return chords;
}

std::vector<HotkeyChord> HookTable::hotkeys() const {
  std::lock_guard lock(mutex_);
  std::vector<HotkeyChord> chords;
  for (const auto& entry : entries_) {
    if (entry->hotkey) chords.push_back(*entry->hotkey);
  }
  return chords;
}

}  // namespace platform
