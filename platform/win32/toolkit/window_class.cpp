#include <stdexcept>

#include "platform/win32/toolkit/class_names.h"
#include "platform/win32/toolkit/win32_backend.h"
#include "platform/win32/wide.h"

// The window classes of the program and the procedures behind them.
namespace win32 {

namespace {

void register_class(const WNDCLASSEXW& description) {
  if (!RegisterClassExW(&description) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw std::runtime_error(last_error_text("Cannot register a window class"));
  }
}

// The program's icon (resource 1) where the exe has one, else the system's.
HICON default_icon(HINSTANCE instance, int size) {
  auto icon = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_SHARED));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

// Binds the backend to the window at its first message, and finds it at the later ones.
template <class Backend>
Backend* bound_backend(HWND hwnd, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  return reinterpret_cast<Backend*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

void Win32Backend::register_classes() {
  WNDCLASSEXW top{};
  top.cbSize = sizeof top;
  top.lpfnWndProc = window_proc;
  top.hInstance = instance_;
  top.hIcon = default_icon(instance_, GetSystemMetrics(SM_CXICON));
  top.hIconSm = default_icon(instance_, GetSystemMetrics(SM_CXSMICON));
  top.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  top.hbrBackground = window_brush_.get();
  top.lpszClassName = TOP_LEVEL_CLASS;
  register_class(top);

  WNDCLASSEXW frame{};
  frame.cbSize = sizeof frame;
  frame.style = CS_HREDRAW | CS_VREDRAW;  // rounded corners move with the size
  frame.lpfnWndProc = window_proc;
  frame.hInstance = instance_;
  frame.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  frame.lpszClassName = FRAME_CLASS;
  register_class(frame);

  WNDCLASSEXW hidden{};
  hidden.cbSize = sizeof hidden;
  hidden.lpfnWndProc = hidden_proc;
  hidden.hInstance = instance_;
  hidden.lpszClassName = HIDDEN_CLASS;
  register_class(hidden);
  classes_registered_ = true;
}

void Win32Backend::unregister_classes() {
  if (!classes_registered_) return;
  // Fails harmlessly while a window of the class still exists.
  UnregisterClassW(TOP_LEVEL_CLASS, instance_);
  UnregisterClassW(FRAME_CLASS, instance_);
  UnregisterClassW(HIDDEN_CLASS, instance_);
  classes_registered_ = false;
}

HWND Win32Backend::create_hidden_window() {
  HWND hwnd =
      CreateWindowExW(0, HIDDEN_CLASS, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance_, this);
  if (!hwnd) throw std::runtime_error(last_error_text("Cannot create the message window"));
  return hwnd;
}

LRESULT CALLBACK Win32Backend::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* backend = bound_backend<Win32Backend>(hwnd, msg, lp);
  if (!backend) return DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return backend->on_message(hwnd, msg, wp, lp);
  } catch (...) {
    // on_message runs every handler through guarded(); this is for the machinery around them.
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
}

LRESULT CALLBACK Win32Backend::hidden_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* backend = bound_backend<Win32Backend>(hwnd, msg, lp);
  if (!backend) return DefWindowProcW(hwnd, msg, wp, lp);
  try {
    return backend->on_hidden_message(hwnd, msg, wp, lp);
  } catch (...) {
    return 0;
  }
}

LRESULT Win32Backend::on_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MOUSEMOVE) {
    // The pointer is on the window or a panel, so on none of its buttons: a lit one whose
    // leave is still to come goes dark now.
    if (ui::Widget* widget = widget_of(hwnd)) recheck_buttons(widget->window());
  }
  if (auto handled = on_container_message(hwnd, msg, wp, lp)) return *handled;
  ui::Widget* widget = widget_of(hwnd);
  if (widget && widget->kind() == ui::WidgetKind::Window) {
    return on_top_level_message(hwnd, static_cast<ui::Window&>(*widget), msg, wp, lp);
  }
  if (msg == WM_ERASEBKGND) return 1;  // frames paint their whole area in WM_PAINT
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace win32
