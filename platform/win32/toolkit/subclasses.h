#pragma once

#include <windows.h>

#include "platform/win32/toolkit/peers.h"

// Behaviour added to standard controls by subclassing them.
namespace win32 {

// The button repaints in its hover colour while the mouse is over it (peer.hover).
void track_hover(HWND button, WidgetPeer& peer);

// The EDIT gets a 1 px border in the entry border colour and its text centred vertically, with
// the entry background around it.
void frame_entry(HWND edit);

// The text of a drop-down list's edit is centred vertically in the list's selection field.
void centre_combo_text(HWND combo);

}  // namespace win32
