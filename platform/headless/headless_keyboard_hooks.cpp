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

}  // namespace

HeadlessKeyboardHooks::HeadlessKeyboardHooks() : dispatcher_([this] { dispatch_loop(); }) {}

HeadlessKeyboardHooks::~HeadlessKeyboardHooks() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  dispatcher_.join();
}

void HeadlessKeyboardHooks::remove_all() { table_.remove_all(); }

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
  return table_.add_hotkey(std::move(*parsed), held, std::move(on_press));
}

platform::HookId HeadlessKeyboardHooks::add_key_hook(
    std::function<void(const platform::KeyEvent&)> on_event) {
  return table_.add_key_hook(std::move(on_event));
}

void HeadlessKeyboardHooks::remove(platform::HookId id) { table_.remove(id); }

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

}  // namespace headless
