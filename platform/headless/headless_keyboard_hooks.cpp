#include "platform/headless/headless_keyboard_hooks.h"

#include <stdexcept>

#include "platform/hotkey_press.h"

namespace headless {

namespace {

platform::KeyEvent key_event(std::string_view keys, bool down) {
  auto parsed = platform::parse_hotkey(keys);
  if (!parsed) throw std::invalid_argument("not a key: " + std::string(keys));
  return {parsed->key, parsed->modifiers, down};
}

std::string event_text(const platform::KeyEvent& event) {
  return (event.down ? "down " : "up ") + platform::hotkey_name({event.name, event.modifiers});
}

// The test keyboard's own state, as the system would tell it about the event being decided.
struct TestKeyboardState final : platform::SystemKeys {
  platform::ModifierKeys modifiers = 0;
  bool key_was_down = false;
  platform::ModifierKeys modifier_keys() const override { return modifiers; }
  bool key_down(platform::KeyCode) const override { return key_was_down; }
};

}  // namespace

// Every key name but a modifier's is a key a capture may take; modifiers never meet the gate.
HeadlessKeyboardHooks::HeadlessKeyboardHooks() : dispatcher_([this] { dispatch_loop(); }) {
  gate_.set_capturable(std::bitset<256>().set());
}

HeadlessKeyboardHooks::~HeadlessKeyboardHooks() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  dispatcher_.join();
}

void HeadlessKeyboardHooks::remove_all() {
  table_.remove_all();
  {
    std::lock_guard lock(mutex_);
    capture_.reset();
    gate_.arm_capture(false);
  }
  gate_chords_changed();
}

void HeadlessKeyboardHooks::remove_hotkeys() {
  table_.remove_hotkeys();
  gate_chords_changed();
}

platform::HookId HeadlessKeyboardHooks::add_hotkey(std::string_view hotkey,
                                                   std::function<void()> on_press) {
  auto parsed = platform::parse_hotkey(hotkey);
  if (!parsed) throw std::runtime_error("unknown key name: " + std::string(hotkey));
  {
    std::lock_guard lock(mutex_);
    if (auto refused = refused_.find(platform::hotkey_name(*parsed)); refused != refused_.end()) {
      throw std::runtime_error(refused->second);
    }
  }
  const platform::HookId id = table_.add_hotkey(std::move(*parsed), std::move(on_press));
  gate_chords_changed();
  return id;
}

platform::HookId HeadlessKeyboardHooks::add_key_hook(
    std::function<void(const platform::KeyEvent&)> on_event) {
  return table_.add_key_hook(std::move(on_event));
}

platform::HookId HeadlessKeyboardHooks::add_key_capture(
    std::function<void(const platform::KeyEvent&)> on_event) {
  const platform::HookId id = table_.add_key_hook(std::move(on_event));
  std::lock_guard lock(mutex_);
  // Armed only while its hook is there to be given the key: a removal that came first wins.
  if (table_.contains(id)) {
    capture_ = id;
    gate_.arm_capture(true);
  }
  return id;
}

void HeadlessKeyboardHooks::remove(platform::HookId id) {
  table_.remove(id);
  {
    std::lock_guard lock(mutex_);
    if (capture_ == id) {
      capture_.reset();
      gate_.arm_capture(false);
    }
  }
  gate_chords_changed();
}

void HeadlessKeyboardHooks::gate_chords_changed() {
  std::lock_guard lock(mutex_);
  std::vector<platform::GateChord> chords;
  for (const auto& hotkey : table_.gate_hotkeys([this](const std::string& name) {
         return std::vector<platform::KeyCode>{code_of(name)};
       })) {
    chords.push_back(hotkey.chord);
  }
  gate_.set_chords(chords);
}

platform::KeyCode HeadlessKeyboardHooks::code_of(const std::string& name) {
  const auto [found, added] =
      codes_.try_emplace(name, static_cast<platform::KeyCode>(codes_.size()));
  if (added && codes_.size() > 256) throw std::logic_error("more than 256 key names");
  return found->second;
}

void HeadlessKeyboardHooks::press(std::string_view keys) { send(key_event(keys, true)); }

void HeadlessKeyboardHooks::release(std::string_view keys) { send(key_event(keys, false)); }

void HeadlessKeyboardHooks::tap(std::string_view keys) {
  press(keys);
  release(keys);
}

void HeadlessKeyboardHooks::release_unseen(std::string_view keys) {
  const platform::KeyEvent event = key_event(keys, false);
  std::lock_guard lock(mutex_);
  keys_down_.erase(event.name);
  // Out of sight for longer than any auto-repeat pauses.
  time_ms_ += 10 * platform::KeyGate::REPEAT_GAP_MS;
}

void HeadlessKeyboardHooks::send(platform::KeyEvent event) {
  {
    std::lock_guard lock(mutex_);
    TestKeyboardState system;
    system.key_was_down = keys_down_.contains(event.name);
    if (event.down) {
      keys_down_.insert(event.name);
    } else {
      keys_down_.erase(event.name);
    }
    ++time_ms_;
    // The test keyboard sends a chord as its key's events with the modifiers held, which are
    // the gate's record and the system's state at once; a modifier's own events pass.
    if (!platform::modifier_index(event.name)) {
      system.modifiers = platform::left_keys(platform::modifier_bits(event.modifiers));
      gate_.set_modifier_keys(system.modifiers);
      const auto verdict = gate_.on_key(code_of(event.name), event.down, time_ms_, system);
      event.captured = verdict.captured;
      event.repeat = verdict.repeat;
      if (!verdict.consume) passed_on_.push_back(event_text(event));
    } else {
      event.repeat = event.down && system.key_was_down;
      passed_on_.push_back(event_text(event));
    }
    queue_.push_back(std::move(event));
    ++unhandled_;
  }
  changed_.notify_all();
}

void HeadlessKeyboardHooks::refuse(std::string hotkey, std::string reason) {
  std::lock_guard lock(mutex_);
  refused_[std::move(hotkey)] = std::move(reason);
}

void HeadlessKeyboardHooks::dispatch_loop() {
  for (;;) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    platform::KeyEvent event = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    table_.deliver(event);
    lock.lock();
    --unhandled_;
    lock.unlock();
    changed_.notify_all();
    // Outside our lock: the interface thread checks handled_all() under the backend's own.
    if (ui::Backend* tk = waiting_tk_.load()) tk->wake();
  }
}

bool HeadlessKeyboardHooks::handled_all() const {
  std::lock_guard lock(mutex_);
  return unhandled_ == 0;
}

void HeadlessKeyboardHooks::settle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return unhandled_ == 0; });
}

void HeadlessKeyboardHooks::settle(ui::Backend& tk) {
  waiting_tk_.store(&tk);
  tk.wait_serving_invokes([this] { return handled_all(); });
  waiting_tk_.store(nullptr);
}

std::vector<std::string> HeadlessKeyboardHooks::hotkeys() const {
  std::vector<std::string> texts;
  for (const auto& parsed : table_.hotkeys()) texts.push_back(platform::hotkey_name(parsed));
  return texts;
}

bool HeadlessKeyboardHooks::has_key_hooks() const { return table_.has_key_hooks(); }

std::vector<std::string> HeadlessKeyboardHooks::passed_on() const {
  std::lock_guard lock(mutex_);
  return passed_on_;
}

}  // namespace headless
