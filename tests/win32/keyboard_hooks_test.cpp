#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/factories.h"
#include "platform/win32/injected_tag.h"
#include "platform/win32/keyboard/key_names.h"

// The real hook thread and dispatcher, fed by SendInput (low-level hooks see injected keys too).
namespace {

using namespace std::chrono_literals;

void send_key(WORD vk, bool down, ULONG_PTR extra = 0) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
  input.ki.dwExtraInfo = extra;
  ASSERT_EQ(SendInput(1, &input, sizeof input), 1u);
}

void tap(WORD vk) {
  send_key(vk, true);
  send_key(vk, false);
}

// Polls until `done` holds, for at most two seconds.
template <class Done>
bool eventually(Done done) {
  for (auto until = std::chrono::steady_clock::now() + 2s; std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(5ms)) {
    if (done()) return true;
  }
  return done();
}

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

TEST_F(KeyboardHooksTest, HotkeyFiresOncePerPressNotForAutoRepeat) {
  hooks->add_hotkey("f6", [this] { ++presses; });
  send_key(VK_F6, true);
  send_key(VK_F6, true);  // auto-repeat, as Wine also reports for a held hotkey
  send_key(VK_F6, true);
  send_key(VK_F6, false);
  tap(VK_F6);
  tap(VK_F7);
  drain();
  EXPECT_EQ(presses, 2);
}

TEST_F(KeyboardHooksTest, ChordNeedsExactlyItsModifiers) {
  hooks->add_hotkey("ctrl+shift+a", [this] { ++presses; });
  tap('A');
  send_key(VK_LCONTROL, true);
  tap('A');
  send_key(VK_RSHIFT, true);
  tap('A');  // ctrl+shift+a
  send_key(VK_LMENU, true);
  tap('A');  // ctrl+shift+alt+a
  send_key(VK_LMENU, false);
  send_key(VK_RSHIFT, false);
  send_key(VK_LCONTROL, false);
  drain();
  EXPECT_EQ(presses, 1);
}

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

TEST_F(KeyboardHooksTest, RemovedHooksStopAtOnce) {
  const auto id = hooks->add_hotkey("f6", [this] {
    ++presses;
    std::this_thread::sleep_for(50ms);
  });
  tap(VK_F6);
  ASSERT_TRUE(eventually([&] { return presses == 1; }));
  hooks->remove(id);  // returns once the sleeping callback has
  tap(VK_F6);
  drain();
  EXPECT_EQ(presses, 1);
  EXPECT_THROW(hooks->add_hotkey("no such key", [] {}), std::runtime_error);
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
