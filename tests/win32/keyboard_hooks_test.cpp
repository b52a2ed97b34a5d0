#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/hotkey_chord.h"
#include "platform/win32/factories.h"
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

TEST_F(KeyboardHooksTest, OwnInjectedKeysAreNotTheUsers) {
  hooks->add_hotkey("f6", [this] { ++presses; });
  send_key(VK_F6, true, win32::INJECTED_TAG);
  send_key(VK_F6, false, win32::INJECTED_TAG);
  drain();
  EXPECT_EQ(presses, 0);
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

// A window of this thread's that counts the key-downs it gets.
struct Receiver {
  static inline std::atomic<int> keys{0};
  static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_KEYDOWN && w == 'Q') ++keys;
    return DefWindowProcW(hwnd, msg, w, l);
  }
};

TEST_F(KeyboardHooksTest, KeysStillReachTheFocusedWindow) {
  hooks->add_key_hook([](const platform::KeyEvent&) {});
  WNDCLASSW wc{};
  wc.lpfnWndProc = &Receiver::proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"MotrelleKeyReceiver";
  RegisterClassW(&wc);
  HWND window = CreateWindowW(wc.lpszClassName, L"receiver", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                              200, 100, nullptr, nullptr, wc.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  SetFocus(window);
  tap('Q');
  const bool received = eventually([&] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    return Receiver::keys > 0;
  });
  DestroyWindow(window);
  EXPECT_TRUE(received);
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
