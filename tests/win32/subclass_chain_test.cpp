#include "platform/win32/toolkit/subclass_chain.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT WM_PROBE = WM_APP + 40;

struct Log {
  std::string seen;
  HWND destroy_on_probe = nullptr;  // the window one procedure destroys while it has the message
};

// Each procedure writes its id, passes the message on and then writes it again in capitals.
LRESULT CALLBACK logging_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id,
                              DWORD_PTR data) {
  auto& log = *reinterpret_cast<Log*>(data);
  if (msg != WM_PROBE) return win32::call_next_proc(hwnd, msg, wp, lp);
  const auto name = static_cast<char>('a' + id);
  log.seen += name;
  if (id == 2) win32::remove_subclass(hwnd, logging_proc, 1);  // the next one, mid-message
  if (id == 3 && log.destroy_on_probe) DestroyWindow(log.destroy_on_probe);
  const LRESULT result = win32::call_next_proc(hwnd, msg, wp, lp);
  log.seen += static_cast<char>(name - 'a' + 'A');
  return result;
}

HWND plain_window() {
  return CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                         nullptr);
}

TEST(SubclassChain, NewestFirstAndARemovedOneIsPassedOverWhileAMessageIsUnderWay) {
  HWND hwnd = plain_window();
  Log log;
  for (UINT_PTR id : {0, 1, 2}) {
    ASSERT_TRUE(win32::add_subclass(hwnd, logging_proc, id, reinterpret_cast<DWORD_PTR>(&log)));
  }
  SendMessageW(hwnd, WM_PROBE, 0, 0);
  EXPECT_EQ(log.seen, "caAC");
  log.seen.clear();
  SendMessageW(hwnd, WM_PROBE, 0, 0);
  EXPECT_EQ(log.seen, "caAC");
  // The control's own procedure is still last: the text it was sent is its own.
  SetWindowTextW(hwnd, L"kept");
  wchar_t text[8] = {};
  GetWindowTextW(hwnd, text, 8);
  EXPECT_STREQ(text, L"kept");
  DestroyWindow(hwnd);
}

TEST(SubclassChain, AWindowDestroyedByItsOwnMessageFinishesThatMessage) {
  HWND hwnd = plain_window();
  Log log;
  log.destroy_on_probe = hwnd;
  for (UINT_PTR id : {0, 3, 4}) {
    ASSERT_TRUE(win32::add_subclass(hwnd, logging_proc, id, reinterpret_cast<DWORD_PTR>(&log)));
  }
  SendMessageW(hwnd, WM_PROBE, 0, 0);
  // As with the common controls' subclasses, the message goes on down the chain it started in.
  EXPECT_EQ(log.seen, "edaADE");
  EXPECT_FALSE(IsWindow(hwnd));
  // A new window, perhaps with the same handle, starts a chain of its own.
  HWND next = plain_window();
  Log fresh;
  ASSERT_TRUE(win32::add_subclass(next, logging_proc, 0, reinterpret_cast<DWORD_PTR>(&fresh)));
  SendMessageW(next, WM_PROBE, 0, 0);
  EXPECT_EQ(fresh.seen, "aA");
  DestroyWindow(next);
}

}  // namespace
