#include "platform/headless/headless_keyboard_hooks.h"

#include <stdexcept>

namespace headless {

namespace {

platform::KeyEvent key_event(std::string_view keys, bool down) {
  auto parsed = platform::parse_hotkey(keys);
  if (!parsed) throw std::invalid_argument("not a key: " + std::string(keys));
  return {parsed->key, parsed->modifiers, down};
}

std::string text_of(const platform::HotkeyChord& parsed) {
  std::string text;
  for (const std::string& modifier : parsed.modifiers) text += modifier + "+";
  return text + parsed.key;
}

std::string event_text(const platform::KeyEvent& event) {
  return (event.down ? "down " : "up ") + text_of({event.name, event.modifiers});
}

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

platform::HookId HeadlessKeyboardHooks::add_hotkey(std::string_view hotkey,
                                                   std::function<void()> on_press) {
  auto parsed = platform::parse_hotkey(hotkey);
  if (!parsed) throw std::runtime_error("unknown key name: " + std::string(hotkey));
  bool held = false;
  {
    std::lock_guard lock(mutex_);
    if (auto refused = refused_.find(text_of(*parsed)); refused != refused_.end()) {
      throw std::runtime_error(refused->second);
    }
    held = keys_down_.contains(parsed->key);
  }
  const platform::HookId id = table_.add_hotkey(std::move(*parsed), held, std::move(on_press));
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
  capture_ = id;
  gate_.arm_capture(true);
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
  std::vector<platform::GateChord> chords;
  const std::vector<platform::HotkeyChord> hotkeys = table_.hotkeys();
  std::lock_guard lock(mutex_);
  chords.reserve(hotkeys.size());
  for (const auto& hotkey : hotkeys) {
    chords.push_back({code_of(hotkey.key), platform::modifier_bits(hotkey.modifiers)});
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

void HeadlessKeyboardHooks::send(platform::KeyEvent event) {
  {
    std::lock_guard lock(mutex_);
    if (event.down) {
      keys_down_.insert(event.name);
    } else {
      keys_down_.erase(event.name);
    }
    // The test keyboard sends a chord as its key's events, the modifiers held: they pass.
    if (!platform::modifier_index(event.name)) {
      const auto verdict =
          gate_.on_key(code_of(event.name), event.down, platform::modifier_bits(event.modifiers));
      event.captured = verdict.captured;
      if (!verdict.consume) passed_on_.push_back(event_text(event));
    } else {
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
  for (const auto& parsed : table_.hotkeys()) texts.push_back(text_of(parsed));
  return texts;
}

bool HeadlessKeyboardHooks::has_key_hooks() const { return table_.has_key_hooks(); }

std::vector<std::string> HeadlessKeyboardHooks::passed_on() const {
  std::lock_guard lock(mutex_);
  return passed_on_;
}

}  // namespace headless
