#pragma once

#include <windows.h>

// Subclassing a control with procedures of ours, as SetWindowSubclass does, but without the
// window property in which the common controls keep their list: under Wine every read of a
// property is a round trip to the server, once per subclass for every message the control gets
// (a control with four subclasses took 0.25 ms for a message that costs 0.7 us without).
// The contract is the common controls': the newest procedure runs first, each passes a message
// on with call_next_proc, and the chain ends with the window. Interface thread only.
namespace win32 {

using SubclassProc = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

// Adds `proc` with its `data`, or gives a procedure added before with the same id its new data.
// False when the window's procedure can't be replaced.
bool add_subclass(HWND hwnd, SubclassProc proc, UINT_PTR id, DWORD_PTR data);
// Takes the procedure out of the chain; a message that is going through it carries on.
void remove_subclass(HWND hwnd, SubclassProc proc, UINT_PTR id);
// From inside a procedure of the chain: the next older one, and last the control's own.
LRESULT call_next_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace win32
