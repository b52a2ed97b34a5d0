#include "tests/e2e/tools/receiver/receiver_window.h"

#include <chrono>
#include <optional>

namespace receiver {

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

struct Press {
  Kind kind;
  Button button;
  bool double_click;
};

std::optional<Press> press_of(UINT msg, WPARAM wparam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      return Press{Kind::Down, Button::Left, false};
    case WM_LBUTTONDBLCLK:
      return Press{Kind::Down, Button::Left, true};
    case WM_LBUTTONUP:
      return Press{Kind::Up, Button::Left, false};
    case WM_RBUTTONDOWN:
      return Press{Kind::Down, Button::Right, false};
    case WM_RBUTTONDBLCLK:
      return Press{Kind::Down, Button::Right, true};
    case WM_RBUTTONUP:
      return Press{Kind::Up, Button::Right, false};
    case WM_MBUTTONDOWN:
      return Press{Kind::Down, Button::Middle, false};
    case WM_MBUTTONDBLCLK:
      return Press{Kind::Down, Button::Middle, true};
    case WM_MBUTTONUP:
      return Press{Kind::Up, Button::Middle, false};
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
      return Press{msg == WM_XBUTTONUP ? Kind::Up : Kind::Down,
                   GET_XBUTTON_WPARAM(wparam) == XBUTTON1 ? Button::Back : Button::Forward,
                   msg == WM_XBUTTONDBLCLK};
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      return Press{Kind::Wheel, Button::Left, false};
    case WM_MOUSEMOVE:
      return Press{Kind::Move, Button::Left, false};
    default:
      return std::nullopt;
  }
}

}  // namespace

ReceiverWindow::ReceiverWindow(RECT place, std::function<void(const Event&)> on_event,
                               bool double_clicks)
    : on_event_(std::move(on_event)) {
  const win32::UniqueHandle shown(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  thread_ = std::thread(
      [this, place, double_clicks, shown = shown.get()] { serve(place, double_clicks, shown); });
  WaitForSingleObject(shown.get(), INFINITE);
}

ReceiverWindow::~ReceiverWindow() {
  SetEvent(stop_.get());
  thread_.join();
}

LRESULT CALLBACK ReceiverWindow::procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const double ms = now_ms();
  if (msg == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  if (msg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
  auto* self = reinterpret_cast<ReceiverWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const std::optional<Press> press = press_of(msg, wparam);
  if (!self || !press) return DefWindowProcW(hwnd, msg, wparam, lparam);
  Event event{press->kind, press->button, press->double_click, {}, ms};
  event.extra_info = static_cast<ULONG_PTR>(GetMessageExtraInfo());
  event.at = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  ClientToScreen(hwnd, &event.at);
  if (press->kind == Kind::Wheel) {
    // A wheel message should carry screen pixels, but Wine gives client ones: where the pointer
    // was when the message was made says it either way.
    const DWORD pos = GetMessagePos();
    event.at = {static_cast<short>(LOWORD(pos)), static_cast<short>(HIWORD(pos))};
    event.horizontal = msg == WM_MOUSEHWHEEL;
    event.delta = GET_WHEEL_DELTA_WPARAM(wparam);
  }
  self->on_event_(event);
  // A side button's message is answered TRUE, as the system asks.
  return msg == WM_XBUTTONDOWN || msg == WM_XBUTTONUP || msg == WM_XBUTTONDBLCLK ? TRUE : 0;
}

void ReceiverWindow::serve(RECT place, bool double_clicks, HANDLE shown) {
  WNDCLASSW wc{};
  wc.style = double_clicks ? CS_DBLCLKS : 0;
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = double_clicks ? L"MotrelleReceiverDoubleClicks" : L"MotrelleReceiver";
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  RegisterClassW(&wc);
  HWND window =
      CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, wc.lpszClassName, L"receiver",
                      WS_POPUP | WS_VISIBLE, place.left, place.top, place.right - place.left,
                      place.bottom - place.top, nullptr, nullptr, wc.hInstance, this);
  UpdateWindow(window);
  SetEvent(shown);
  HANDLE stop = stop_.get();
  while (MsgWaitForMultipleObjectsEx(1, &stop, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) !=
         WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  DestroyWindow(window);
}

}  // namespace receiver
