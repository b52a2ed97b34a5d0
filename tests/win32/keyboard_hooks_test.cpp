#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hotkey_chord.h"
#include "platform/win32/factories.h"
#include "platform/win32/hooks/hook_thread.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/keyboard/key_names.h"
#include "platform/win32/keyboard/win32_keyboard_hooks.h"
#include "tests/contract/keyboard_hooks_contract.h"

// The keyboard hook facility's contract through the real hook thread and dispatcher, fed by
// SendInput (low-level hooks see injected keys too); then what only the real facility does.
namespace {

using namespace std::chrono_literals;

void send_key(WORD vk, bool down, ULONG_PTR extra = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  // As a keyboard sends it: without the flag the system takes it for the left Ctrl key.
  if (vk == VK_RCONTROL) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  input.ki.dwExtraInfo = extra;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void tap(WORD vk) {
  send_key(vk, true);
  send_key(vk, false);
}

// Polls until `done` holds, for at most `limit`.
template <class Done>
bool eventually(Done done, std::chrono::milliseconds limit = 2s) {
  for (auto until = std::chrono::steady_clock::now() + limit;
       std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return done();
}

// Presses keys through SendInput, sided modifiers first (in the reverse of their usual order, so
// that the order the hooks report is their own), and settles by a tap of F24 watched by a hook
// of the driver's own, added for the purpose: a test's callback may remove every hook.
struct Win32Driver {
  std::unique_ptr<win32::Win32KeyboardHooks> facility =
      std::make_unique<win32::Win32KeyboardHooks>();
  platform::KeyboardHooks& hooks() { return *facility; }
  bool has_key_hooks() { return facility->has_key_hooks(); }

  static std::vector<WORD> keys_of(std::string_view keys) {
    const auto parsed = platform::parse_hotkey(keys);
    EXPECT_TRUE(parsed) << keys;
    if (!parsed) return {};
    std::vector<WORD> codes;
    for (const auto& m : parsed->modifiers) {
      codes.push_back(SIDED_MODIFIERS[*platform::modifier_index(m)]);
    }
    std::reverse(codes.begin(), codes.end());
    const auto key = win32::virtual_keys(parsed->key);
    EXPECT_FALSE(key.empty()) << parsed->key;
    if (!key.empty()) codes.push_back(static_cast<WORD>(key.front()));
    return codes;
  }
  void press(std::string_view keys) {
    for (WORD vk : keys_of(keys)) send_key(vk, true);
  }
  void release(std::string_view keys) {
    auto codes = keys_of(keys);
    std::reverse(codes.begin(), codes.end());
    for (WORD vk : codes) send_key(vk, false);
  }
  void settle() {
    for (int attempt = 0; attempt < 10; ++attempt) {
      std::atomic<bool> seen{false};
      const auto id = facility->add_key_hook([&](const platform::KeyEvent& e) {
        if (e.name == "f24" && e.down) seen = true;
      });
      tap(VK_F24);
      const bool done = eventually([&] { return seen.load(); }, 300ms);
      facility->remove(id);
      if (done) return;
    }
    ADD_FAILURE() << "the dispatcher did not get through the events sent";
  }

  static constexpr std::array<WORD, 4> SIDED_MODIFIERS = {VK_LCONTROL, VK_LSHIFT, VK_LMENU,
                                                          VK_LWIN};
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, KeyboardHooksContract, Win32Driver);
}  // namespace contract

namespace {

// What only the real facility has: modifier keys' own events, our own injected input, keys
// that still reach windows, and key names.
class KeyboardHooksTest : public ::testing::Test {
 protected:
  // A key-down of this marker, watched by an all-keys hook, shows that everything sent before it
  // has been through the dispatcher.
  static constexpr WORD MARKER = VK_F24;
  void SetUp() override {
    marker_hook = hooks->add_key_hook([this](const platform::KeyEvent& e) {
      if (e.name == "f24" && e.down) ++markers;
    });
  }
  void drain() {
    const int before = markers;
    tap(MARKER);
    ASSERT_TRUE(eventually([&] { return markers > before; }));
  }

  std::atomic<int> markers{0};
  std::atomic<int> presses{0};
  std::unique_ptr<platform::KeyboardHooks> hooks = win32::make_keyboard_hooks();
  platform::HookId marker_hook = 0;
};

TEST_F(KeyboardHooksTest, AllKeysHookGetsNamesAndModifiersInOrder) {
  std::mutex mutex;
  std::vector<std::string> seen;
  hooks->add_key_hook([&](const platform::KeyEvent& e) {
    if (e.name == "f24") return;
    std::string text = e.down ? "down " : "up ";
    for (const auto& m : e.modifiers) text += m + "+";
    std::lock_guard lock(mutex);
    seen.push_back(text + e.name);
  });
  send_key(VK_LWIN, true);
  send_key(VK_LMENU, true);
  send_key(VK_LSHIFT, true);
  send_key(VK_RCONTROL, true);
  tap(VK_NEXT);
  for (WORD vk : {VK_RCONTROL, VK_LSHIFT, VK_LMENU, VK_LWIN}) send_key(vk, false);
  drain();
  std::lock_guard lock(mutex);
  const std::vector<std::string> expected = {
      "down windows",
      "down windows+alt",
      "down alt+windows+shift",
      "down shift+alt+windows+ctrl",
      "down ctrl+shift+alt+windows+page down",
      "up ctrl+shift+alt+windows+page down",
      "up shift+alt+windows+ctrl",
      "up alt+windows+shift",
      "up windows+alt",
      "up windows",
  };
  EXPECT_EQ(seen, expected);
}

// The only key the program sends is the neutral key, which has no name: the system can't take
// our own input for a hotkey of ours.
TEST_F(KeyboardHooksTest, OwnInjectedKeysAreNotTheUsers) {
  std::atomic<int> seen{0};
  hooks->add_key_hook([&](const platform::KeyEvent& e) {
    if (e.name == "q") ++seen;
  });
  send_key('Q', true, win32::INJECTED_TAG);
  send_key('Q', false, win32::INJECTED_TAG);
  drain();
  EXPECT_EQ(seen, 0);
}

// A hook added while Ctrl is held starts from the keyboard's state: the release of the Ctrl key
// must end Ctrl for it, or no key after it would ever come without Ctrl.
TEST_F(KeyboardHooksTest, AHotkeyAddedWhileCtrlIsHeldSeesItsRelease) {
  for (const WORD ctrl : {VK_LCONTROL, VK_RCONTROL}) {
    SCOPED_TRACE(ctrl);
    send_key(ctrl, true);
    drain();
    const platform::HookId id = hooks->add_hotkey("f6", [this] { ++presses; });
    send_key(ctrl, false);
    tap(VK_F6);
    drain();
    EXPECT_EQ(presses.exchange(0), 1) << "F6 came as Ctrl+F6";
    hooks->remove(id);
  }
}

TEST_F(KeyboardHooksTest, AKeyNameTheSystemDoesNotKnowIsRefused) {
  EXPECT_THROW(hooks->add_hotkey("no such key", [] {}), std::runtime_error);
  EXPECT_THROW(hooks->add_hotkey("ctrl+no such key", [] {}), std::runtime_error);
}

// A window of this thread's with the focus, which logs the key messages it gets: "down 0x75",
// "up 0x12", and so on.
class FocusedWindow {
 public:
  FocusedWindow() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &FocusedWindow::proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MotrelleKeyReceiver";
    RegisterClassW(&wc);
    window_ = CreateWindowW(wc.lpszClassName, L"receiver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                            200, 100, nullptr, nullptr, wc.hInstance, nullptr);
    EXPECT_NE(window_, nullptr);
    SetForegroundWindow(window_);
    SetFocus(window_);
    log().clear();
  }
  ~FocusedWindow() { DestroyWindow(window_); }
  FocusedWindow(const FocusedWindow&) = delete;
  FocusedWindow& operator=(const FocusedWindow&) = delete;

  // What the window got of the keys sent before: taps F24 after them and pumps until the window
  // has its release. The marker itself is left out.
  std::vector<std::string> received() {
    tap(VK_F24);
    const std::string marker = text(false, VK_F24);
    EXPECT_TRUE(eventually([&] {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      return std::find(log().begin(), log().end(), marker) != log().end();
    }));
    std::vector<std::string> keys;
    for (const std::string& key : log()) {
      if (key.find(text(true, VK_F24).substr(4)) == std::string::npos) keys.push_back(key);
    }
    log().clear();
    return keys;
  }
  static std::string text(bool down, WPARAM vk) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(vk));
    return std::string(down ? "down " : "up ") + hex;
  }

 private:
  static std::vector<std::string>& log() {
    static std::vector<std::string> keys;
    return keys;
  }
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) log().push_back(text(true, w));
    if (msg == WM_KEYUP || msg == WM_SYSKEYUP) log().push_back(text(false, w));
    return DefWindowProcW(hwnd, msg, w, l);
  }
  HWND window_ = nullptr;
};

TEST_F(KeyboardHooksTest, KeysStillReachTheFocusedWindow) {
  hooks->add_key_hook([](const platform::KeyEvent&) {});
  FocusedWindow window;
  tap('Q');
  EXPECT_EQ(window.received(), (std::vector<std::string>{"down 0x51", "up 0x51"}));
}

using Keys = std::vector<std::string>;

// A hotkey's press, its auto-repeat and its release reach no window; the modifiers held with it
// do, and so does the same key with other modifiers.
TEST_F(KeyboardHooksTest, AHotkeyReachesNoWindowButItsModifiersDo) {
  hooks->add_hotkey("f6", [this] { ++presses; });
  hooks->add_hotkey("ctrl+1", [this] { ++presses; });
  FocusedWindow window;
  tap(VK_F6);
  for (int i = 0; i < 3; ++i) send_key(VK_F6, true);
  send_key(VK_F6, false);
  send_key(VK_LCONTROL, true);
  tap('1');
  tap(VK_F6);
  send_key(VK_LCONTROL, false);
  tap('1');
  // Windows names a modifier without its side in the messages.
  EXPECT_EQ(window.received(),
            (Keys{"down 0x11", "down 0x75", "up 0x75", "up 0x11", "down 0x31", "up 0x31"}));
  drain();
  EXPECT_EQ(presses, 3);
}

// The key a capture takes reaches no window either, and only that one: the capture takes one
// key, a modifier is none, and a key held since before the capture began is not taken.
TEST_F(KeyboardHooksTest, ACaptureTakesOneKeyThatReachesNoWindow) {
  send_key('Q', true);
  drain();
  std::mutex mutex;
  Keys captured;
  hooks->add_key_capture([&](const platform::KeyEvent& e) {
    std::lock_guard lock(mutex);
    if (e.captured) captured.push_back(e.name);
  });
  FocusedWindow window;
  send_key('Q', true);  // auto-repeat
  send_key('Q', false);
  send_key(VK_LSHIFT, true);
  send_key('A', true);
  send_key('A', true);
  send_key(VK_LSHIFT, false);
  send_key('A', false);
  tap('B');
  EXPECT_EQ(window.received(),
            (Keys{"down 0x51", "up 0x51", "down 0x10", "up 0x10", "down 0x42", "up 0x42"}));
  drain();
  std::lock_guard lock(mutex);
  EXPECT_EQ(captured, Keys{"a"});
}

// A capture removed before it took a key takes none.
TEST_F(KeyboardHooksTest, ARemovedCaptureTakesNoKey) {
  const auto id = hooks->add_key_capture([](const platform::KeyEvent&) {});
  hooks->remove(id);
  FocusedWindow window;
  tap('A');
  EXPECT_EQ(window.received(), (Keys{"down 0x41", "up 0x41"}));
}

// With Alt held, a consumed press would leave Alt's press and release alone together, which opens
// the window's menu; a neutral key of ours goes between them.
// It goes out as the press is consumed, also while the dispatcher is busy with another
// hotkey's callback: Alt let go meanwhile opens no menu.
TEST_F(KeyboardHooksTest, AHotkeyWithAltHeldPutsANeutralKeyBetweenAltsPressAndRelease) {
  std::promise<void> busy;
  std::shared_future<void> done = busy.get_future().share();
  hooks->add_hotkey("f8", [done] { done.wait(); });
  hooks->add_hotkey("alt+f9", [this] { ++presses; });
  FocusedWindow window;
  tap(VK_F8);
  send_key(VK_LMENU, true);
  tap(VK_F9);
  send_key(VK_LMENU, false);
  EXPECT_EQ(window.received(), (Keys{"down 0x12", "down 0xE8", "up 0xE8", "up 0x12"}));
  busy.set_value();
  drain();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(win32::neutral_key_failures(), 0U);
}

// The hotkeys are registered with the system as well, which then holds them for the program; a
// chord another program holds is not, and is still the program's through the hook.
TEST_F(KeyboardHooksTest, HotkeysAreRegisteredWithTheSystemWhereItAcceptsThem) {
  const auto register_elsewhere = [](UINT vk) {
    bool taken = false;
    std::thread([&] {
      taken = RegisterHotKey(nullptr, 7, MOD_NOREPEAT, vk) != FALSE;
      if (taken) UnregisterHotKey(nullptr, 7);
    }).join();
    return taken;
  };
  std::atomic<bool> holding{false};
  std::atomic<bool> release{false};
  std::thread holder([&] {
    holding = RegisterHotKey(nullptr, 8, MOD_NOREPEAT, VK_F9) != FALSE;
    while (!release) std::this_thread::sleep_for(5ms);
    UnregisterHotKey(nullptr, 8);
  });
  ASSERT_TRUE(eventually([&] { return holding.load(); }));
  auto& facility = dynamic_cast<win32::Win32KeyboardHooks&>(*hooks);
  facility.add_hotkey("f6", [this] { ++presses; });
  facility.add_hotkey("f9", [this] { ++presses; });
  EXPECT_EQ(facility.system_hotkeys(), Keys{"f6"});
  EXPECT_FALSE(register_elsewhere(VK_F6)) << "the system does not hold F6 for the program";
  {
    FocusedWindow window;
    tap(VK_F9);
    EXPECT_EQ(window.received(), Keys{}) << "F9, held elsewhere, reached the window";
  }
  release = true;
  holder.join();
  drain();
  EXPECT_EQ(presses, 1);
  facility.remove_all();
  EXPECT_TRUE(register_elsewhere(VK_F6)) << "F6 stayed registered";
}

// Where the hook is given nothing (an elevated program has the focus), the system reports the
// press alone, with no release: each report is a new press.
TEST_F(KeyboardHooksTest, APressOnlyTheSystemReportsIsANewPressEachTime) {
  auto& facility = dynamic_cast<win32::Win32KeyboardHooks&>(*hooks);
  facility.add_hotkey("f6", [this] { ++presses; });
  ASSERT_EQ(facility.system_hotkeys(), Keys{"f6"});
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(PostThreadMessageW(facility.hook_thread_id(), WM_HOTKEY, 1, MAKELPARAM(0, VK_F6)));
  }
  EXPECT_TRUE(eventually([&] { return presses == 2; }));
}

TEST(KeyNames, TableCoversTheKeyboard) {
  struct Case {
    UINT vk;
    const char* name;
  };
  for (const Case& c :
       {Case{VK_F1, "f1"}, Case{VK_F24, "f24"}, Case{'A', "a"}, Case{'Z', "z"}, Case{'0', "0"},
        Case{VK_SPACE, "space"}, Case{VK_RETURN, "enter"}, Case{VK_ESCAPE, "esc"},
        Case{VK_PRIOR, "page up"}, Case{VK_NUMPAD7, "num 7"}, Case{VK_ADD, "num +"},
        Case{VK_OEM_4, "["}, Case{VK_RCONTROL, "ctrl"}, Case{VK_RWIN, "windows"}}) {
    EXPECT_EQ(win32::key_name(c.vk), c.name) << c.vk;
  }
  // Every name leads back to its keys, and no two different keys that aren't sides of one
  // modifier share a name.
  for (UINT vk = 1; vk < 256; ++vk) {
    const auto name = win32::key_name(vk);
    if (!name) continue;
    const auto keys = win32::virtual_keys(*name);
    EXPECT_NE(std::find(keys.begin(), keys.end(), vk), keys.end()) << *name;
    if (!win32::modifier_index(vk)) {
      EXPECT_EQ(keys.size(), 1u) << *name;
    }
  }
  EXPECT_FALSE(win32::key_name(0xFF));
}

}  // namespace
