#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Screen readers ask a control for its accessible object (WM_GETOBJECT) and read its name there.
// The system's own object names a control from its window text with the first "&" dropped, and
// an edit or a drop-down list from a label beside it in window order, which is not always the
// label that names it. Our controls answer with the system's object, named by the program.
struct IAccessible;

namespace win32 {

// IID_IAccessible, spelled out: MinGW's import library links that name as a function of
// oleacc.dll, not as its data.
inline constexpr GUID ACCESSIBLE_IID = {
    0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// The object a control answers with: the system's object for it, with `name` for the control
// itself; nullptr when the system can't make its object. The caller owns the reference, and
// the thread must have joined a COM apartment.
IAccessible* named_accessible(HWND control, const std::wstring& name);

class ComApartment;

// `name` gives the control's name (UTF-16) at each request; call from the window's interface
// thread. The control answers WM_GETOBJECT for its client object until it is destroyed, first
// joining the interface thread's `apartment`, which must outlive it.
void name_for_screen_readers(HWND control, ComApartment& apartment,
                             std::function<std::wstring()> name);

// The interface thread's COM apartment, which lends the answered objects to other programs:
// joined at the first request, which loads COM, and left when it ends.
class ComApartment {
 public:
  ComApartment() = default;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  // On the interface thread: false when COM can't be had.
  bool join();

 private:
  bool tried_ = false;
  bool joined_ = false;
};

}  // namespace win32
