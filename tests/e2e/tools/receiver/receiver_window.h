#pragma once
// The one window that tests and benchmarks put under the pointer to see what input reaches a
// program: a topmost popup that never takes the focus, on a thread of its own as another
// program's window would be, reporting every pointer message it gets.

#include <windows.h>

#include <functional>
#include <thread>

#include "platform/win32/handles.h"

namespace receiver {

enum class Kind { Move, Down, Up, Wheel };
enum class Button { Left, Right, Middle, Back, Forward };

struct Event {
  Kind kind;
  Button button = Button::Left;  // for Down and Up
  bool double_click = false;     // the second press of a double click (Down only)
  POINT at{};                    // screen pixels
  double ms = 0;                 // when the window got it: ms on the steady clock
  bool horizontal = false;       // for Wheel: a turn of the horizontal wheel
  int delta = 0;                 // for Wheel: as the message gives it, 120 a notch
  ULONG_PTR extra_info = 0;      // GetMessageExtraInfo(): the tag its sender gave the input
};

class ReceiverWindow {
 public:
  // Shows the window at `place` (screen pixels) and returns once it is shown; `on_event` runs on
  // the window's thread for each message. With double_clicks, a quick second press comes as a
  // double click, as in most programs; without, as a plain press.
  ReceiverWindow(RECT place, std::function<void(const Event&)> on_event,
                 bool double_clicks = false);
  ~ReceiverWindow();  // ends the window's thread (through `stop_`, which no queue can lose)
  ReceiverWindow(const ReceiverWindow&) = delete;
  ReceiverWindow& operator=(const ReceiverWindow&) = delete;

 private:
  void serve(RECT place, bool double_clicks, HANDLE shown);
  static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

  std::function<void(const Event&)> on_event_;
  win32::UniqueHandle stop_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::thread thread_;
};

}  // namespace receiver
