#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>
#include <utility>

// Owning wrappers for the Win32 handles the program creates: each closes its handle once, when
// it goes out of scope, and none can be copied.
namespace win32 {

namespace detail {

struct WindowDestroyer {
  void operator()(HWND hwnd) const {
    // A child window goes with its parent; destroying it again would hit a stale handle.
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
  }
};
struct GdiDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
struct IconDestroyer {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
struct MenuDestroyer {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};

template <class H, class Deleter>
using Unique = std::unique_ptr<std::remove_pointer_t<H>, Deleter>;

}  // namespace detail

using UniqueHwnd = detail::Unique<HWND, detail::WindowDestroyer>;
using UniqueFont = detail::Unique<HFONT, detail::GdiDeleter>;
using UniqueBrush = detail::Unique<HBRUSH, detail::GdiDeleter>;
using UniquePen = detail::Unique<HPEN, detail::GdiDeleter>;
using UniqueIcon = detail::Unique<HICON, detail::IconDestroyer>;
using UniqueMenu = detail::Unique<HMENU, detail::MenuDestroyer>;
// For kernel handles; INVALID_HANDLE_VALUE (a failed CreateFile) is never closed.
using UniqueHandle = detail::Unique<HANDLE, detail::HandleCloser>;

// A SetTimer timer of a window, killed when the owner goes.
class UniqueTimer {
 public:
  UniqueTimer() = default;
  UniqueTimer(HWND hwnd, UINT_PTR id) : hwnd_(hwnd), id_(id) {}
  UniqueTimer(UniqueTimer&& other) noexcept
      : hwnd_(std::exchange(other.hwnd_, nullptr)), id_(other.id_) {}
  UniqueTimer& operator=(UniqueTimer&& other) noexcept {
    if (this != &other) {
      reset();
      hwnd_ = std::exchange(other.hwnd_, nullptr);
      id_ = other.id_;
    }
    return *this;
  }
  UniqueTimer(const UniqueTimer&) = delete;
  UniqueTimer& operator=(const UniqueTimer&) = delete;
  ~UniqueTimer() { reset(); }

  void reset() {
    if (hwnd_) KillTimer(hwnd_, id_);
    hwnd_ = nullptr;
  }
  // Forgets the timer without killing it (it has fired and was killed already).
  void release() { hwnd_ = nullptr; }
  UINT_PTR id() const { return id_; }

 private:
  HWND hwnd_ = nullptr;
  UINT_PTR id_ = 0;
};

// A device context from GetDC, released with ReleaseDC.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() {
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects a GDI object into a DC for one scope and puts the previous one back.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;
  ~SelectedObject() { SelectObject(dc_, previous_); }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace win32
